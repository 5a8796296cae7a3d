// An artefact's bill of materials, as a security review reads it: valid
// CycloneDX 1.6 by CycloneDX's own library (the official schemas, SPDX
// licence ids among them); the artefact's checksum, and each file's where
// it is a folder or holds one; every component with a version, a licence
// and a supplier; and nothing the program was linked from left out: each
// library and object a linker's map shows placed in the program (--map), or
// the Debian package of each library the program loads (--needed, lines of
// "library package"), is a component.
// Usage: node check.mjs SBOM ARTEFACT [--files DIR [--except NAME...]] [--map MAP] [--needed FILE]
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import * as CDX from "@cyclonedx/cyclonedx-library";
import { check, finish } from "../web/checks.mjs";

const [sbomFile, artefact, ...rest] = process.argv.slice(2);
const option = (name) => {
  const at = rest.indexOf(name);
  return at < 0 ? null : rest[at + 1];
};
const excepted = rest.includes("--except") ? rest.slice(rest.indexOf("--except") + 1).filter((a) => !a.startsWith("--")) : [];
const data = JSON.parse(fs.readFileSync(new URL("../../scripts/sbom/components.json", import.meta.url), "utf8"));
const text = fs.readFileSync(sbomFile, "utf8");
const bom = JSON.parse(text);
const name = path.basename(sbomFile);
const sha256 = (file) => crypto.createHash("sha256").update(fs.readFileSync(file)).digest("hex");

// Against the schema of CycloneDX 1.6 (the library names its versions by their numbers).
const version = "1.6";
const invalid = await new CDX.Validation.JsonStrictValidator(version).validate(text);
check(`${name}: valid CycloneDX ${bom.specVersion}, by CycloneDX's own validator`,
      invalid === null && bom.specVersion === version, JSON.stringify(invalid).slice(0, 1500));

// Every component, those inside others too.
const all = [];
const walk = (components) => {
  for (const component of components || []) {
    all.push(component);
    walk(component.components);
  }
};
walk(bom.components);
const refs = new Set(all.map((c) => c["bom-ref"]));

const own = bom.metadata.component;
if (fs.statSync(artefact).isFile()) {
  const hash = (own.hashes || []).find((h) => h.alg === "SHA-256");
  check(`${name}: names ${path.basename(artefact)} by its SHA-256`,
        own.name === path.basename(artefact) && hash && hash.content === sha256(artefact), JSON.stringify(own.hashes));
}

const files = option("--files");
if (files) {
  const listed = Object.fromEntries(all.filter((c) => c.type === "file").map((c) => [c.name, c.hashes[0].content]));
  const present = fs.readdirSync(files, { recursive: true })
    .filter((f) => fs.statSync(path.join(files, f)).isFile() && !excepted.includes(f)
                   && path.resolve(files, f) !== path.resolve(sbomFile));
  const wrong = present.filter((f) => listed[f] !== sha256(path.join(files, f)));
  const extra = Object.keys(listed).filter((f) => !present.includes(f));
  check(`${name}: each of the ${present.length} files inside, by its SHA-256, and no other`,
        present.length > 0 && wrong.length === 0 && extra.length === 0, [...wrong, ...extra].join(", "));
}

const untold = all.filter((c) => c.type !== "file")
  .filter((c) => !c.version || !(c.licenses || []).length || !(c.supplier && c.supplier.name));
check(`${name}: each of its ${all.filter((c) => c.type !== "file").length} components has a version, a licence and a supplier`,
      untold.length === 0, untold.map((c) => c.name).join(", "));

// The component each placed input of a linker's map is.
function component(input) {
  const file = path.posix.normalize(input);
  const qt = file.match(/^\/opt\/qt6[^/]*\/(.*)$/);
  if (qt) {
    const rest = qt[1];
    const module = rest.match(/^lib\/libQt6([A-Za-z0-9]+)\.a$/) || rest.match(/^lib\/objects-[^/]+\/([A-Za-z0-9]+)_resources_\d+\//);
    if (module)
      return [`qt:${module[1]}`, `qt:${module[1]}Private`];
    // A plug-in's archive, or the object that registers a plug-in.
    const init = rest.match(/\/objects-[^/]+\/([A-Za-z0-9]+)_init\//);
    const plugin = init ? init[1] : data.qtArchives[path.posix.basename(rest)];
    return plugin ? [`qt:${plugin}`] : null;
  }
  const [, key] = Object.entries(data.archives).find(([prefix]) => prefix !== "about" && file.startsWith(prefix)) || [];
  return key ? [key === "tervalo" ? "artefact" : key] : null;
}

// The inputs a map shows placed: GNU ld's (Windows) or wasm-ld's (the web).
function placed(map) {
  const inputs = new Set();
  const lines = fs.readFileSync(map, "latin1").split("\n");
  const gnu = lines.findIndex((l) => l.startsWith("Linker script and memory map"));
  for (const line of gnu >= 0 ? lines.slice(gnu) : lines) {
    const m = gnu >= 0 ? line.match(/^ ?(\.[A-Za-z_.$0-9]+)?\s+0x[0-9a-f]+\s+0x([0-9a-f]+)\s+(\S+)$/)
      : line.match(/^\s+\S+\s+[0-9a-f]+\s+([0-9a-f]+)\s{9}(\S.*?):\(/);
    if (!m)
      continue;
    const [size, where] = gnu >= 0 ? [m[2], m[3]] : [m[1], m[2]];
    if (gnu >= 0 && /^\.(bss|debug|gnu\.lto)/.test(m[1] || ""))
      continue;
    // <internal>: what the linker makes itself.
    if (parseInt(size, 16) > 0 && where !== "<internal>")
      inputs.add(where.replace(/\(.*\)$/, ""));
  }
  return [...inputs];
}

const map = option("--map");
if (map) {
  const inputs = placed(map).map((input) => ({ input, as: component(input) }));
  const unknown = inputs.filter((i) => !i.as).map((i) => i.input);
  const missing = inputs.filter((i) => i.as && !i.as.some((r) => r === "artefact" || refs.has(r))).map((i) => i.input);
  check(`${name}: every library and object the linker's map shows placed (${inputs.length}) is a component `
        + `(${new Set(inputs.filter((i) => i.as).map((i) => i.as[0])).size} of them)`,
        inputs.length > 10 && unknown.length === 0 && missing.length === 0,
        `no component known for: ${unknown.join(", ")}; missing: ${missing.join(", ")}`);
}

const needed = option("--needed");
if (needed) {
  const lines = fs.readFileSync(needed, "utf8").split("\n").filter(Boolean).map((l) => l.split(" "));
  const missing = lines.filter(([, pkg]) => !refs.has(`debian:${pkg}`));
  check(`${name}: the package of every library the program loads (${lines.length}) is a component`,
        lines.length > 3 && missing.length === 0, missing.map((l) => l.join(" ")).join(", "));
}
finish();
