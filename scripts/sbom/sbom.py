"""Writes an artefact's bill of materials, CycloneDX 1.6 JSON: the artefact
itself with its SHA-256 (metadata.component), then what is inside it. Qt
and what Qt carries come from Qt's own build SBOM (SPDX 2.3, as Qt writes
it into its prefix under sbom/): the modules and plug-ins the program's
link line names, with the third-party code Qt says each holds, less what
components.json says a platform's build has not; the rest from
components.json, each at the version of the Debian package it was built
from (PACKAGES: lines of "package version source source-version
[licence]", as dpkg-query gives them) or of npm's lock file. With
--files, every file of a folder (the zip's, the site's, the package's) too,
each with its SHA-256, but OUT and those named by --except; a folder as
ARTEFACT has no checksum of its own, its files do.
The same inputs give the same bytes: no time but SOURCE_DATE_EPOCH's, no
random serial number.

Usage: sbom.py KIND ARTEFACT OUT [--qt-sbom FILE --link FILE] [--packages FILE]
               [--npm-lock FILE] [--patches FILE...] [--files DIR [--except NAME...]]
               [--version VERSION] [--notices NOTICES.txt]
  With --notices, fails unless the program's notices give the notice of
  each piece of third-party code inside Qt that it writes, and of nothing
  else (components.json's notices say which entry is whose).
  KIND  windows, web or scorm (components.json's artefacts), or deb (a
        Debian package: what it depends on, from PACKAGES)"""

import argparse
import datetime
import hashlib
import json
import os
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
DATA = json.loads((HERE / "components.json").read_text(encoding="utf-8"))


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def licences(expression=None, name=None, url=None):
    if name:
        return [{"license": {"name": name, **({"url": url} if url else {})}}]
    if not expression or expression == "NOASSERTION":
        return []
    return [{"expression": expression}]


def deb_purl(package, version, arch=None):
    quoted = version.replace("+", "%2B").replace(":", "%3A")
    return f"pkg:deb/debian/{package}@{quoted}" + (f"?arch={arch}" if arch else "")


def from_debian(packages, binary):
    """The Debian package a component was built from: its version, and its
    source package as the component's ancestor."""
    if binary not in packages:
        sys.exit(f"sbom.py: no version of Debian's {binary} in the packages given")
    version, source, source_version = packages[binary][:3]
    return version, {"pedigree": {"ancestors": [{
        "type": "library", "bom-ref": f"debian-source:{source}", "name": source, "version": source_version,
        "purl": deb_purl(source, source_version, "source"),
        "description": f"Debian's source package, built as {binary} {version}"}]},
        "purl": deb_purl(binary, version, "amd64")}


def read_spdx(path):
    """Qt's SPDX tag-value document: its packages by SPDX id, and what
    each depends on."""
    packages, depends, current = {}, {}, None
    for line in path.read_text(encoding="utf-8").splitlines():
        # The name Qt's attribution gives it, in the package's comment.
        called = re.match(r"\s+Name: (.*)", line)
        if called and current is not None:
            current.setdefault("called", called.group(1).strip())
            continue
        key, _, value = line.partition(": ")
        if key == "PackageName":
            current = {"name": value, "refs": []}
        elif key == "SPDXID" and current is not None and "id" not in current:
            current["id"] = value
            packages[value] = current
        elif key == "FileName":
            current = None
        elif current is not None and key in ("PackageVersion", "PackageSupplier", "PackageDownloadLocation",
                                             "PackageLicenseConcluded"):
            current[key] = value
        elif current is not None and key == "ExternalRef":
            current["refs"].append(value.split(" ", 2))
        if key == "Relationship":
            a, kind, b = value.split(" ")[:3]
            if kind == "DEPENDS_ON":
                depends.setdefault(a, []).append(b)
    return packages, depends


def qt_components(platform, qt_sbom, link, packages, patches):
    """Qt as one component, holding the modules and plug-ins linked in and
    the third-party code in them."""
    spdx, depends = read_spdx(pathlib.Path(qt_sbom))
    by_name = {p["name"]: p for p in spdx.values()}
    linked = set()
    for archive in re.findall(r"[^\s\"']*/(lib[A-Za-z0-9_]+\.a)", pathlib.Path(link).read_text(encoding="utf-8")):
        qt = re.fullmatch(r"libQt6([A-Za-z0-9]+)\.a", archive)
        if qt:
            name = qt.group(1)
            linked.add(name if name in by_name else name + "Private")
        elif archive in DATA["qtArchives"]:
            linked.add(DATA["qtArchives"][archive])
    missing = sorted(n for n in linked if n not in by_name)
    if missing:
        sys.exit(f"sbom.py: Qt's SBOM has no {', '.join(missing)}")
    # Each linked module's third-party code, as far as Qt's dependencies go.
    not_inside = DATA["qtNotInside"][platform]
    wanted, seen = set(), set()
    todo = [by_name[n]["id"] for n in linked]
    while todo:
        ref = todo.pop()
        if ref in seen or ref not in spdx:
            continue
        seen.add(ref)
        name = spdx[ref]["name"]
        if "_Attribution_" in name or name.startswith("Bundled") or name in linked:
            if name.startswith("Platform") or name in not_inside:
                continue
            if name.startswith("Bundled") and "_Attribution_" not in name and name not in linked:
                continue  # a library Qt could have used, not in this link
            wanted.add(ref)
        todo.extend(depends.get(ref, []))
    inside = []
    for ref in sorted(wanted, key=lambda r: spdx[r]["name"]):
        p = spdx[ref]
        component = {"type": "library", "bom-ref": f"qt:{p['name']}", "name": p.get("called", "Qt " + p["name"]),
                     "version": p.get("PackageVersion", ""),
                     "supplier": {"name": p.get("PackageSupplier", "").replace("Organization: ", "")
                                  .replace("TheQtCompany", "The Qt Company")},
                     "licenses": licences(p.get("PackageLicenseConcluded"))}
        for kind, what, value in p["refs"]:
            if what == "cpe23Type" and "cpe" not in component:
                component["cpe"] = value
            if what == "purl" and value.startswith("pkg:github/") and "?" not in value and "purl" not in component:
                component["purl"] = value
        where = p.get("PackageDownloadLocation", "NOASSERTION")
        if where != "NOASSERTION":
            component["externalReferences"] = [{"type": "distribution", "url": where}]
        # Qt's own name for it, by which its SBOM and the link line know it.
        component["properties"] = [{"name": "qt:package", "value": p["name"]}]
        inside.append(component)
    qt = by_name["qtbase"]
    _, debian = from_debian(packages, "qt6-base-dev-tools")
    source = debian["pedigree"]["ancestors"][0]
    source["description"] = ("Debian's source package, as Debian 13 has it where the program is built, "
                             "with Debian's patches applied (debian/patches/series)")
    return {"type": "framework", "bom-ref": "qt:qtbase", "name": "Qt Base (qtbase)", "group": "Qt",
            "version": qt["PackageVersion"], "supplier": {"name": "The Qt Company"},
            "licenses": licences("LGPL-3.0-only"), "cpe": "cpe:2.3:a:qt:qt:%s:*:*:*:*:*:*:*" % qt["PackageVersion"],
            "description": "Linked statically; under the GNU LGPL version 3 (NOTICES.txt says how to relink).",
            "externalReferences": [{"type": "vcs", "url": "https://code.qt.io/qt/qtbase.git"}],
            "pedigree": {"ancestors": [source],
                         "patches": [{"type": "unofficial",
                                      "diff": {"url": str(p), "text": {"contentType": "text/x-diff",
                                                                       "content": pathlib.Path(p).read_text(
                                                                           encoding="utf-8")}}}
                                     for p in patches],
                         "notes": "Debian's qt6-base source, its patches applied, with the project's own "
                                  "patches on it (listed here); configured without the features "
                                  "scripts/qt-lite.txt lists."},
            "components": inside}


def other_component(key, packages, lock):
    data = DATA["components"][key]
    component = {"type": data.get("type", "library"), "bom-ref": key,
                 "name": data["name"], "supplier": {"name": data["supplier"]},
                 "licenses": licences(data.get("licence"), data.get("licenceName"), data.get("licenceUrl")),
                 "description": data["description"],
                 "externalReferences": [{"type": "website", "url": data["web"]}]}
    if "debian" in data:
        component["version"], extra = from_debian(packages, data["debian"])
        component.update(extra)
    elif "npm" in data:
        version = json.loads(pathlib.Path(lock).read_text(encoding="utf-8"))["packages"][
            "node_modules/" + data["npm"]]["version"]
        component["version"] = version
        component["purl"] = f"pkg:npm/{data['npm']}@{version}"
    elif "npmPack" in data:
        name, version = data["npmPack"].rsplit("@", 1)
        component["version"] = version
        component["purl"] = f"pkg:npm/{name}@{version}"
    return component


def debian_copyright(source, version):
    """Where Debian publishes a source package's copyright file."""
    pool = source[:4] if source.startswith("lib") else source[0]
    return f"https://metadata.ftp-master.debian.org/changelogs/main/{pool}/{source}/{source}_{version.split(':')[-1]}_copyright"


def deb_components(packages):
    """A Debian package's dependencies: each package it was built against,
    with the licence Debian's copyright file gives the most of its files,
    in Debian's own words, and where that file is (some are not machine-readable:
    then the file alone)."""
    components = []
    for name, (version, source, source_version, *licence) in sorted(packages.items()):
        words = licence[0].strip() if licence and licence[0].strip() != "NOASSERTION" else \
            f"as Debian's copyright file for {source} states it"
        components.append({
            "type": "library", "bom-ref": f"debian:{name}", "name": name, "version": version,
            "scope": "required", "supplier": {"name": "Debian"}, "purl": deb_purl(name, version, "amd64"),
            "licenses": licences(name=words, url=debian_copyright(source, source_version)),
            "description": "Not inside the package: a package it depends on, at the version it was built against",
            "pedigree": {"ancestors": [{"type": "library", "bom-ref": f"debian-source:{source}:{name}",
                                        "name": source, "version": source_version,
                                        "purl": deb_purl(source, source_version, "source")}]}})
    return components


def held_to_notices(document, notices):
    """The notices' part 2 entries ("- ENTRY") against the code inside Qt."""
    lines = pathlib.Path(notices).read_text(encoding="utf-8").splitlines()
    start = lines.index("2. Third-party code inside Qt")
    end = next(i for i in range(start, len(lines)) if re.match(r"[3-9]\. ", lines[i]))
    entries = {line[2:].strip() for line in lines[start:end] if line.startswith("- ")}
    inside, todo = set(), list(document["components"])
    while todo:
        component = todo.pop()
        todo.extend(component.get("components", []))
        for p in component.get("properties", []):
            if p["name"] == "qt:package" and ("_Attribution_" in p["value"] or p["value"].startswith("Bundled")):
                inside.add(p["value"])
    known = DATA["notices"]
    faults = [f"no entry of theirs is known for {n} (components.json's notices)" for n in sorted(inside - set(known))]
    faults += [f"no notice for {n}: \"- {known[n]}\"" for n in sorted(inside & set(known)) if known[n] not in entries]
    faults += [f"a notice for what is not inside: \"- {e}\"" for e in sorted(entries - {known[n] for n in inside if n in known})]
    if faults:
        sys.exit(f"sbom.py: {notices} and the program disagree:\n  " + "\n  ".join(faults))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kind", choices=["windows", "web", "scorm", "deb"])
    parser.add_argument("artefact")
    parser.add_argument("out")
    parser.add_argument("--qt-sbom")
    parser.add_argument("--link")
    parser.add_argument("--packages")
    parser.add_argument("--npm-lock")
    parser.add_argument("--patches", nargs="*", default=[])
    parser.add_argument("--files")
    parser.add_argument("--except", dest="excepted", nargs="*", default=[])
    parser.add_argument("--version", default="")
    parser.add_argument("--notices")
    args = parser.parse_args()

    packages = {}
    if args.packages:
        for line in pathlib.Path(args.packages).read_text(encoding="utf-8").splitlines():
            if line.strip():
                name, version, source, source_version, *licence = line.split(" ", 4)
                packages[name] = (version, source, source_version or version, *licence)

    artefact = pathlib.Path(args.artefact)
    tervalo = DATA["tervalo"]
    document = {
        "bomFormat": "CycloneDX", "specVersion": "1.6", "version": 1,
        "metadata": {
            "component": {"type": "application", "bom-ref": "artefact", "name": artefact.name,
                          "version": args.version, "supplier": {"name": tervalo["supplier"]},
                          "licenses": licences(tervalo["licence"]),
                          "description": f"{tervalo['name']}: {tervalo['description']}",
                          **({} if artefact.is_dir() else
                             {"hashes": [{"alg": "SHA-256", "content": sha256(artefact)}]})},
            "supplier": {"name": tervalo["supplier"]}},
        "components": []}
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if epoch:
        document["metadata"]["timestamp"] = datetime.datetime.fromtimestamp(
            int(epoch), datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")
    if args.kind == "deb":
        document["components"] = deb_components(packages)
    else:
        platform = "windows" if args.kind == "windows" else "web"
        for key in DATA["artefacts"][args.kind]:
            if key == "qt":
                document["components"].append(
                    qt_components(platform, args.qt_sbom, args.link, packages, args.patches))
            else:
                document["components"].append(other_component(key, packages, args.npm_lock))
    if args.notices:
        held_to_notices(document, args.notices)
    if args.files:
        top = pathlib.Path(args.files)
        out = pathlib.Path(args.out).resolve()
        for path in sorted(p for p in top.rglob("*") if p.is_file() and p.resolve() != out
                           and str(p.relative_to(top)) not in args.excepted):
            document["components"].append({
                "type": "file", "bom-ref": f"file:{path.relative_to(top)}", "name": str(path.relative_to(top)),
                "hashes": [{"alg": "SHA-256", "content": sha256(path)}]})
    pathlib.Path(args.out).write_text(json.dumps(document, indent=1, ensure_ascii=False) + "\n", encoding="utf-8")


main()
