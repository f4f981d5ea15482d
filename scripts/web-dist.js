#!/usr/bin/env node
// Readies build/web for serving, after the build: the offline worker's list of files with their content
// hashes (from web/sw.js), and next to every file that compresses a .br (brotli, best) and a .gz (gzip -9)
// for the server to send as they are (scripts/web_server.py).
//   node scripts/web-dist.js [FOLDER]      FOLDER: build/web
"use strict";
const crypto = require("crypto");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const root = path.resolve(__dirname, "..");
const folder = path.resolve(process.argv[2] || path.join(root, "build", "web"));
const template = fs.readFileSync(path.join(root, "web", "sw.js"), "utf8");
if (!template.includes("/* FILES */")) {
  console.error("web-dist.js: web/sw.js has no /* FILES */ list to fill");
  process.exit(1);
}

// Pictures are compressed already; the compressed copies and the worker itself are not part of the list.
const derived = (name) => name.endsWith(".br") || name.endsWith(".gz") || name.endsWith(".tmp");
const names = fs.readdirSync(folder).filter((n) => fs.statSync(path.join(folder, n)).isFile() && !derived(n)).sort();
const files = {};
for (const name of names) {
  if (name === "sw.js") continue;
  const hash = crypto.createHash("sha256").update(fs.readFileSync(path.join(folder, name))).digest("hex");
  files[name] = hash.slice(0, 16);
}
fs.writeFileSync(path.join(folder, "sw.js"), template.replace("/* FILES */", "\n" +
  Object.entries(files).map(([n, h]) => "  " + JSON.stringify(n) + ": " + JSON.stringify(h)).join(",\n") + "\n"));

let raw = 0, br = 0, gz = 0;
for (const name of names) {
  const file = path.join(folder, name);
  const data = fs.readFileSync(file);
  raw += data.length;
  for (const ext of [".br", ".gz"]) fs.rmSync(file + ext, {force: true});
  if (name.endsWith(".png")) { br += data.length; gz += data.length; continue; }
  const b = zlib.brotliCompressSync(data, {params: {
    [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
    [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length,
    [zlib.constants.BROTLI_PARAM_MODE]: name.endsWith(".wasm") || name.endsWith(".data") ? zlib.constants.BROTLI_MODE_GENERIC : zlib.constants.BROTLI_MODE_TEXT}});
  const g = zlib.gzipSync(data, {level: 9});
  // Only where it saves something: a server falls back on the file itself.
  if (b.length < data.length) fs.writeFileSync(file + ".br", b);
  if (g.length < data.length) fs.writeFileSync(file + ".gz", g);
  br += Math.min(b.length, data.length);
  gz += Math.min(g.length, data.length);
}
console.log("web-dist: %d files, %d KB raw, %d KB brotli, %d KB gzip", names.length,
            Math.round(raw / 1024), Math.round(br / 1024), Math.round(gz / 1024));
