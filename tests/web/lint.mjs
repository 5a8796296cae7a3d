// The project's JavaScript read by ESLint's recommended rules (no name used
// undefined, none defined unused, no unreachable code, …): the page's
// scripts and the SCORM page's as the browser runs them (plain scripts,
// sharing the window), its service worker, and the tests', benchmarks' and
// build's modules as Node runs them.
// Usage: node lint.mjs
import path from "node:path";
import { fileURLToPath } from "node:url";
import { ESLint } from "eslint";
import js from "@eslint/js";
import globals from "globals";
import { check, finish } from "./checks.mjs";

const top = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const page = ["web/tervalo-*.js", "web/scorm/*.js"];
const eslint = new ESLint({
  cwd: top,
  overrideConfigFile: true,
  overrideConfig: [
    js.configs.recommended,
    {
      files: page,
      languageOptions: {
        sourceType: "script",
        ecmaVersion: 2018,
        // What Qt's glue (tervalo.js) and the inflater (fflate.js) define.
        globals: { ...globals.browser, createQtAppInstance: "readonly", fflate: "readonly" },
      },
      // A catch's binding stays named: leaving it out is newer than these
      // scripts' language level.
      rules: { "no-unused-vars": ["error", { caughtErrors: "none" }] },
    },
    { files: ["web/sw.js"], languageOptions: { sourceType: "script", globals: globals.serviceworker } },
    { files: ["**/*.mjs"], languageOptions: { sourceType: "module", globals: globals.node } },
    // The tests and benchmarks hand functions to the page, run there.
    {
      files: ["tests/web/*.mjs", "bench/*.mjs"],
      languageOptions: { globals: { ...globals.node, ...globals.browser, fflate: "readonly" } },
    },
  ],
});
const results = await eslint.lintFiles([...page, "web/sw.js", "tests/web/*.mjs", "tests/sbom/*.mjs", "bench/*.mjs",
                                        "scripts/web/*.mjs"]);
const found = results.flatMap((r) => r.messages.map((m) =>
  `${path.relative(top, r.filePath)}:${m.line}: ${m.message} (${m.ruleId || "parse"})`));
check(`ESLint's recommended rules find nothing in the ${results.length} scripts`, found.length === 0, found.join("\n"));
finish();
