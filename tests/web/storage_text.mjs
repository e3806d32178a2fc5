// The browser storage's text codec (platform/web/pre/StorageText.js) under
// Node: every byte string reads back exactly, every string the game could
// find in storage is written back exactly, and UTF-8 text is stored as its
// characters. Prints one line per check; exits 1 on the first failure.
//
//   node tests/web/storage_text.mjs
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";

const file = fileURLToPath(new URL("../../platform/web/pre/StorageText.js", import.meta.url));
const Module = {};
new Function("Module", readFileSync(file, "utf8"))(Module);
const { fromBytes, toBytes } = Module.hopStorageText;

let failures = 0;
const hex = (bytes) => Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join(" ");
const units = (text) => Array.from({ length: text.length }, (_, i) => text.charCodeAt(i).toString(16)).join(" ");
function check(what, ok, detail) {
  if (!ok) {
    failures++;
    console.log(`FAIL ${what}: ${detail()}`);
  }
}
function bytesRoundTrip(what, bytes) {
  const back = toBytes(fromBytes(Uint8Array.from(bytes)));
  check(what, back.length === bytes.length && back.every((b, i) => b === bytes[i]),
    () => `${hex(bytes)} came back as ${hex(back)}`);
}
function textRoundTrip(what, text) {
  const back = fromBytes(toBytes(text));
  check(what, back === text, () => `${units(text)} came back as ${units(back)}`);
}

// Bytes of every class: ASCII with NUL, 2-, 3- and 4-byte characters, bytes
// that are no UTF-8 (overlong, stray, cut short, past U+10FFFF), lone and
// paired surrogates in three-byte form, and surrogates next to escaped bytes.
const byteCases = {
  "ASCII and NUL": [0x61, 0x00, 0x62, 0x00],
  "2, 3 and 4 bytes": [0xc3, 0xab, 0xe2, 0x82, 0xac, 0xf0, 0x9f, 0x90, 0xb8],
  "overlong": [0xc0, 0x80, 0xe0, 0x80, 0x80, 0xf0, 0x80, 0x80, 0x80],
  "stray continuation": [0x80, 0xbf, 0x61, 0x80],
  "cut short at the end": [0x61, 0xe2, 0x82],
  "cut short mid-text": [0xe2, 0x82, 0x61, 0xf0, 0x9f, 0x62],
  "past U+10FFFF and F5-FF": [0xf4, 0x90, 0x80, 0x80, 0xf5, 0xfe, 0xff],
  "lone high surrogate": [0x61, 0xed, 0xa0, 0x80, 0x62],
  "lone low surrogate": [0xed, 0xb0, 0x80],
  "a pair as two 3-byte halves": [0xed, 0xa0, 0x80, 0xed, 0xb0, 0x80],
  "a surrogate of the escape range": [0xed, 0xb2, 0x80],
  "a high surrogate before a stray byte": [0xed, 0xa0, 0x80, 0x80],
  "high surrogates in a row before a low one": [0xed, 0xa0, 0x80, 0xed, 0xaf, 0xbf, 0xed, 0xb0, 0x80],
  "every byte value": Array.from({ length: 256 }, (_, i) => i),
};
for (const [what, bytes] of Object.entries(byteCases)) bytesRoundTrip(what, bytes);
// Random byte strings, biased towards UTF-8 lead and continuation bytes (a fixed seed).
let seed = 12345;
const next = () => (seed = (seed * 1103515245 + 12345) & 0x7fffffff);
const pool = [0x00, 0x41, 0x7f, 0x80, 0xa0, 0xbf, 0xc2, 0xdf, 0xe0, 0xed, 0xef, 0xf0, 0xf4, 0xff];
for (let n = 0; n < 20000; ++n) {
  const bytes = Array.from({ length: next() % 12 }, () => (next() % 3 ? pool[next() % pool.length] : next() % 256));
  bytesRoundTrip(`random bytes #${n}`, bytes);
}

// Strings the game could find in storage: NUL, lone surrogates of each
// kind, pairs, and every code unit outside the escape range.
const textCases = {
  "NUL inside": "a\u0000b",
  "a lone high surrogate before a letter": "a\ud800b",
  "a lone high surrogate at the end": "a\udbff",
  "a lone low surrogate": "\udc00x\udfff",
  "a pair": "\ud83d\udc38",
  "a lone high surrogate before a pair": "\ud800\ud83d\udc38",
};
for (const [what, text] of Object.entries(textCases)) textRoundTrip(what, text);
let every = "";
for (let c = 0; c < 0x10000; ++c) if (!(c >= 0xd800 && c <= 0xdfff)) every += String.fromCharCode(c);
textRoundTrip("every character of the first plane", every);
for (let c = 0xd800; c <= 0xdfff; ++c)
  if (!(c >= 0xdc80 && c <= 0xdcff)) textRoundTrip(`the lone surrogate ${c.toString(16)}`, "x" + String.fromCharCode(c) + "y");
let astral = "";
for (let c = 0x10000; c <= 0x10ffff; c += 0x101) astral += String.fromCodePoint(c);
textRoundTrip("characters of the other planes", astral);

// UTF-8 is stored as its characters, as the page and its tests read it.
const plain = "{\"PLAYER\":\"Zo\u00eb \ud83d\udc38\"}";
const utf8 = new TextEncoder().encode(plain);
check("UTF-8 reads as its characters", fromBytes(utf8) === plain, () => units(fromBytes(utf8)));
check("characters write as UTF-8", hex(toBytes(plain)) === hex(utf8), () => hex(toBytes(plain)));

if (failures) {
  console.log(`storage text: ${failures} failures`);
  process.exit(1);
}
console.log("storage text: every case reads back exactly");
