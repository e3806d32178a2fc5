// Makes the browser build ready to serve, in the build folder beside hoprace.js and hoprace.wasm:
// - index.html and sw.js from their templates here, stamped with the build's version (a hash of the
//   game's files), so every file the page loads has a versioned address and the service worker keeps
//   each build in a cache of its own;
// - the web app manifest and its icons (drawn here, 192 and 512 px);
// - the game's font (content/Fonts), which the page's own texts are set in;
// - a gzip (.gz) and a brotli (.br) copy beside each file, for servers that send them as they are.
// Then it prints every file's size raw, gzipped and brotli-compressed, and the share of each kind of
// the game's content (models, fonts, images, sounds, data; all embedded in hoprace.wasm), of which the
// sounds must stay within their budget of 400 KiB gzipped, and the whole download within 2.5 MiB gzipped.
//
//   node web/package.mjs BUILD_FOLDER     package the folder (run by the build after linking)
//   node web/package.mjs --sizes FOLDER   only print the sizes
import { createHash } from "node:crypto";
import { existsSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";
import { decodePng } from "./png.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const themeColour = "#2BB6D6";
const backgroundColour = "#2BB6D6";
const content = path.join(here, "..", "content");
// Kinds of content asset the size report names; any other file counts as data (levels, tuning, palettes).
const kinds = [["models", [".glb", ".gltf"]], ["fonts", [".ttf", ".otf"]], ["images", [".png"]],
  ["sounds", [".ogg", ".wav"]], ["data", []]];
// The racer the page's title art shows until the game draws: the game's own splash sprite, written into
// the page so it shows with the page's first paint.
const racerSprite = path.join(here, "..", "content", "UI", "Racer.png");
const soundBudget = 400 * 1024;  // gzipped bytes for every sound and the music
const downloadBudget = 2.5 * 1024 * 1024;  // gzipped bytes of every file the page loads
// The game's font, served beside the page for its own texts (the home-screen hint).
const fontFile = "Comfortaa-Bold.ttf";
const font = path.join(content, "Fonts", fontFile);

// The files the page needs, in the order it loads them; the service worker caches them all.
const served = ["index.html", "hoprace.js", "hoprace.wasm", "sw.js", "manifest.webmanifest", "icon-192.png",
  "icon-512.png", fontFile];

function fail(message) {
  console.error(`package: ${message}`);
  process.exit(1);
}

// --- PNG icons -------------------------------------------------------------------------------------

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, "ascii");
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}
function png(size, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; // bits per channel
  header[9] = 6; // RGBA
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; ++y) {
    rows[y * (size * 4 + 1)] = 0;
    rgba.copy(rows, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  }
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk("IHDR", header),
    chunk("IDAT", zlib.deflateSync(rows, { level: 9 })), chunk("IEND", Buffer.alloc(0))]);
}

const rgb = (hex) => [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));

// The splash's art on a square: lagoon sky, striped floor, the game's racer (its sprite) landing after a
// hop of round dots. Full bleed, with the art inside the middle 80 %, so a phone may mask it to any shape.
// Shapes are sampled 4 x 4 per pixel for smooth edges.
function drawIcon(size) {
  const sky = rgb("#2BB6D6"), floor = rgb("#5FD3C6"), stripe = rgb("#1F8A8A"), shadow = rgb("#0E4A57");
  const white = [255, 255, 255];
  const disc = (cx, cy, r) => (x, y) => (x - cx) ** 2 + (y - cy) ** 2 <= r * r;
  const ellipse = (cx, cy, rx, ry) => (x, y) => ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1;
  const sprite = decodePng(readFileSync(racerSprite));
  if (sprite.channels !== 4) fail("the racer sprite is not an 8-bit RGBA PNG");
  const box = { x: 0.5, y: 0.34, size: 0.36 };  // the racer's square, its feet on the floor
  const racer = (x, y) => {
    const u = (x - box.x) / box.size, v = (y - box.y) / box.size;
    if (u < 0 || v < 0 || u >= 1 || v >= 1) return null;
    const i = (Math.floor(v * sprite.height) * sprite.width + Math.floor(u * sprite.width)) * 4;
    return [sprite.data[i], sprite.data[i + 1], sprite.data[i + 2], sprite.data[i + 3] / 255];
  };
  const shapes = [
    [(x, y) => y > 0.66, floor],
    [(x, y) => (y > 0.73 && y < 0.76) || (y > 0.83 && y < 0.86), stripe],
    ...Array.from({ length: 6 }, (_, i) => {
      const t = i / 5, x = 0.13 + 0.33 * t, y = 0.63 - 0.2 * 4 * t * (1 - t);
      return [disc(x, y, 0.017 + 0.013 * t), white];
    }),
    [ellipse(0.68, 0.685, 0.14, 0.03), shadow.map((c, k) => Math.round(c * 0.45 + floor[k] * 0.55))],
  ];
  const out = Buffer.alloc(size * size * 4);
  const n = 4;
  for (let py = 0; py < size; ++py)
    for (let px = 0; px < size; ++px) {
      const sum = [0, 0, 0];
      for (let sy = 0; sy < n; ++sy)
        for (let sx = 0; sx < n; ++sx) {
          const x = (px + (sx + 0.5) / n) / size, y = (py + (sy + 0.5) / n) / size;
          let colour = sky;
          for (const [inside, c] of shapes) if (inside(x, y)) colour = c;
          const r = racer(x, y);
          if (r) colour = colour.map((c, k) => r[k] * r[3] + c * (1 - r[3]));
          for (let k = 0; k < 3; ++k) sum[k] += colour[k];
        }
      const at = (py * size + px) * 4;
      for (let k = 0; k < 3; ++k) out[at + k] = Math.round(sum[k] / (n * n));
      out[at + 3] = 255;
    }
  return png(size, out);
}

// --- sizes -----------------------------------------------------------------------------------------

function printSizes(folder) {
  const kib = (n) => `${(n / 1024).toFixed(1)} KiB`.padStart(11);
  console.log(`${"file".padEnd(22)}${"raw".padStart(11)}${"gzip".padStart(11)}${"brotli".padStart(11)}`);
  const total = [0, 0, 0];
  for (const name of served) {
    const file = path.join(folder, name);
    if (!existsSync(file)) fail(`${file} is missing`);
    const raw = readFileSync(file).length;
    const gz = existsSync(`${file}.gz`) ? readFileSync(`${file}.gz`).length : raw;
    const br = existsSync(`${file}.br`) ? readFileSync(`${file}.br`).length : raw;
    [raw, gz, br].forEach((n, i) => (total[i] += n));
    console.log(`${name.padEnd(22)}${kib(raw)}${kib(gz)}${kib(br)}`);
  }
  console.log(`${"total".padEnd(22)}${kib(total[0])}${kib(total[1])}${kib(total[2])}`);

  // The game's content travels inside hoprace.wasm; its share is counted here by kind of asset, each
  // file compressed apart (so the shares are a little larger than what they add to the wasm's copies).
  const shares = new Map(kinds.map(([kind]) => [kind, [0, 0, 0]]));
  for (const file of contentFiles(content)) {
    const body = readFileSync(file);
    const share = shares.get(kindOf(file));
    share[0] += body.length;
    share[1] += zlib.gzipSync(body, { level: 9 }).length;
    share[2] += zlib.brotliCompressSync(body).length;
  }
  for (const [kind, share] of shares) {
    const budget = kind === "sounds" ? `   (budget ${soundBudget / 1024} KiB gzip)` : "";
    console.log(`${`of which ${kind}`.padEnd(22)}${kib(share[0])}${kib(share[1])}${kib(share[2])}${budget}`);
  }
  const audio = shares.get("sounds");
  if (audio[1] > soundBudget) fail(`the sounds take ${(audio[1] / 1024).toFixed(1)} KiB gzipped, over their budget`);
  if (total[1] > downloadBudget)
    fail(`the page's files take ${(total[1] / 1024).toFixed(1)} KiB gzipped, over ${downloadBudget / 1024} KiB`);
}

// Every file under a folder, depth first, in name order.
function contentFiles(folder) {
  if (!existsSync(folder)) return [];
  return readdirSync(folder, { withFileTypes: true })
    .sort((a, b) => (a.name < b.name ? -1 : 1))
    .flatMap((entry) => {
      const full = path.join(folder, entry.name);
      return entry.isDirectory() ? contentFiles(full) : [full];
    });
}

function kindOf(file) {
  const extension = path.extname(file).toLowerCase();
  for (const [kind, extensions] of kinds) if (extensions.includes(extension)) return kind;
  return "data";
}

// --- packaging -------------------------------------------------------------------------------------

function pack(folder) {
  for (const name of ["hoprace.js", "hoprace.wasm"])
    if (!existsSync(path.join(folder, name))) fail(`${path.join(folder, name)} is missing: build hoprace first`);
  const templates = Object.fromEntries(["index.html", "sw.js"].map((n) => [n, readFileSync(path.join(here, n), "utf8")]));
  const wasmBytes = readFileSync(path.join(folder, "hoprace.wasm")).length;

  const hash = createHash("sha256");
  if (!existsSync(font)) fail(`${font} is missing`);
  for (const name of ["hoprace.js", "hoprace.wasm"]) hash.update(readFileSync(path.join(folder, name)));
  hash.update(readFileSync(font));
  for (const text of Object.values(templates)) hash.update(text);
  hash.update(readFileSync(fileURLToPath(import.meta.url)));
  const version = hash.digest("hex").slice(0, 12);

  if (!existsSync(racerSprite)) fail(`${racerSprite} is missing: run python3 tools/make_sprites.py`);
  const racer = `data:image/png;base64,${readFileSync(racerSprite).toString("base64")}`;
  const stamp = (text) => text.replaceAll("@HOP_VERSION@", version).replaceAll("@HOP_WASM_BYTES@", String(wasmBytes))
    .replaceAll("@HOP_THEME@", themeColour).replaceAll("@HOP_RACER@", racer);
  writeFileSync(path.join(folder, "index.html"), stamp(templates["index.html"]));
  writeFileSync(path.join(folder, "sw.js"), stamp(templates["sw.js"]));
  const manifest = {
    name: "Hop Race",
    short_name: "Hop Race",
    description: "Hop from trampoline to trampoline and race to the exit.",
    start_url: "./index.html",
    scope: "./",
    display: "fullscreen",
    orientation: "any",
    theme_color: themeColour,
    background_color: backgroundColour,
    icons: [192, 512].map((size) => ({ src: `icon-${size}.png`, sizes: `${size}x${size}`, type: "image/png",
      purpose: "any maskable" })),
  };
  writeFileSync(path.join(folder, "manifest.webmanifest"), JSON.stringify(manifest, null, 2) + "\n");
  for (const size of [192, 512]) {
    writeFileSync(path.join(folder, `icon-${size}.png`), drawIcon(size));
  }
  writeFileSync(path.join(folder, fontFile), readFileSync(font));

  for (const name of served) {
    const body = readFileSync(path.join(folder, name));
    writeFileSync(path.join(folder, `${name}.gz`), zlib.gzipSync(body, { level: 9 }));
    writeFileSync(path.join(folder, `${name}.br`), zlib.brotliCompressSync(body, {
      params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length },
    }));
  }
  console.log(`package: build ${version} in ${folder}`);
  printSizes(folder);
}

const args = process.argv.slice(2);
if (args[0] === "--sizes" && args[1]) printSizes(path.resolve(args[1]));
else if (args.length === 1 && !args[0].startsWith("-")) pack(path.resolve(args[0]));
else fail("usage: node web/package.mjs BUILD_FOLDER | --sizes BUILD_FOLDER");
