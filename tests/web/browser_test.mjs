// Plays the browser build in Chromium as a phone would: a touch screen and a phone viewport, the menu's
// words read back from the drawn page by OCR (tesseract), a tap on Play, one finger dragged sideways
// during the race, and a reload that must find the saved profile.
//
//   node browser_test.mjs BUILD_FOLDER
//
// BUILD_FOLDER holds index.html, hoprace.js and hoprace.wasm; it is served on 127.0.0.1. Chromium is
// the one on PATH (Debian's package). When it cannot start at all the test says so and exits 0 (a skip);
// any other failure exits 1.
import { spawnSync } from "node:child_process";
import { mkdtemp, readFile, rm } from "node:fs/promises";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";

const folder = path.resolve(process.argv[2] || "build/web");
const settingsKey = "hoprace.settings";
// A phone in portrait: CSS pixels and device pixel ratio (1, so software WebGL keeps a phone-like frame
// rate; steering distance grows with the frame time).
const phone = { width: 390, height: 844, scale: 1 };

function fail(message) {
  console.error(`browser test: FAILED: ${message}`);
  process.exit(1);
}

// A static server for the build folder.
function serve() {
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream" };
  const server = http.createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
    const file = path.join(folder, name);
    if (!file.startsWith(folder + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-store" });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function chromiumPath() {
  const found = spawnSync("sh", ["-c", "command -v chromium || command -v chromium-browser"], { encoding: "utf8" });
  return found.status === 0 ? found.stdout.trim() : null;
}

async function launch() {
  const executablePath = chromiumPath();
  if (!executablePath) return { skip: "no chromium on PATH (Debian package chromium)" };
  try {
    const browser = await chromium.launch({
      executablePath,
      headless: true,
      args: ["--enable-unsafe-swiftshader", "--disable-gpu", "--disable-quic", "--no-first-run",
        "--disable-background-networking", "--disable-component-update", "--disable-sync"],
    });
    return { browser };
  } catch (error) {
    return { skip: `chromium (${executablePath}) cannot start: ${error.message.split("\n")[0]}` };
  }
}

const query = (page, text) => page.evaluate((t) => window.Module.hopQuery(t), text);

async function waitFor(page, what, test, seconds) {
  const until = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < until) {
    last = await page.evaluate(() => window.Module && window.Module.hopQuery ? {
      state: window.Module.hopQuery("state"),
      scenes: window.Module.hopQuery("scenes"),
      play: window.Module.hopQuery("button:ButtonPlay"),
    } : null);
    if (last && test(last)) return last;
    await page.waitForTimeout(100);
  }
  fail(`${what} not seen within ${seconds} s; last seen ${JSON.stringify(last)}`);
}

// The words tesseract reads on the page, one line from each rectangle (CSS pixels, cut in from its edges
// by a fraction); `bright` keeps only the near-white ink (a white text with a dark outline, which
// tesseract otherwise reads as hollow shapes) as black on white; null without tesseract.
async function readPage(page, rects) {
  if (spawnSync("sh", ["-c", "command -v tesseract"]).status !== 0) return null;
  const dir = await mkdtemp(path.join(os.tmpdir(), "hop-ocr-"));
  try {
    const words = {};
    for (const [name, { rect, inset, bright }] of Object.entries(rects)) {
      const file = path.join(dir, `${name}.png`);
      await page.screenshot({ path: file, clip: { x: rect.x + rect.width * inset.x, y: rect.y + rect.height * inset.y,
        width: rect.width * (1 - 2 * inset.x), height: rect.height * (1 - 2 * inset.y) } });
      if (bright) spawnSync("convert", [file, "-colorspace", "Gray", "-threshold", "85%", "-negate", file]);
      words[name] = spawnSync("tesseract", [file, "stdout", "--psm", "7", "-l", "eng"], { encoding: "utf8" }).stdout.trim();
    }
    return words;
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}

const inMenu = (s) => s.state === "Menu" && !s.scenes.includes("0-Splash") && s.play !== null;

async function main() {
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/index.html?seed=${process.env.HOP_SEED || 2}`;
  const { browser, skip } = await launch();
  if (!browser) {
    console.log(`browser test: SKIPPED: ${skip}`);
    server.close();
    return;
  }
  const problems = [];
  try {
    const context = await browser.newContext({
      viewport: { width: phone.width, height: phone.height },
      deviceScaleFactor: phone.scale,
      isMobile: true,
      hasTouch: true,
    });
    const page = await context.newPage();
    page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
    page.on("console", (message) => {
      if (message.type() === "error") problems.push(`console error: ${message.text()}`);
    });

    const started = Date.now();
    await page.goto(url);
    await page.waitForFunction(() => window.Module && window.Module.hopQuery && !document.getElementById("loading"),
      null, { timeout: 60000 }).catch(() => fail("the game did not start within 60 s"));
    console.log(`browser test: the game runs after ${Date.now() - started} ms`);
    await waitFor(page, "the menu", inMenu, 60);
    console.log(`browser test: menu after ${Date.now() - started} ms`);

    // The canvas fills the phone's screen in device pixels.
    const canvas = await page.evaluate(() => ({ width: canvas.width, height: canvas.height }));
    if (canvas.width !== phone.width * phone.scale || canvas.height !== phone.height * phone.scale)
      problems.push(`canvas is ${canvas.width}x${canvas.height} pixels, expected the screen in device pixels`);
    const graphics = await page.evaluate(() => !!document.getElementById("canvas").getContext("webgl2"));
    if (!graphics) problems.push("the canvas has no WebGL 2 context");

    const saved = await page.evaluate((key) => localStorage.getItem(key), settingsKey);
    const profile = saved && JSON.parse(saved).PLAYER;
    if (!profile) fail(`no profile "PLAYER" in localStorage["${settingsKey}"]: ${saved}`);

    // What the menu draws reads as words: PLAY on its button, the profile's level on the line under "Level".
    const play = await query(page, "button:ButtonPlay");
    const levelText = await query(page, "text:Level");
    const level = JSON.parse(profile).level;
    if (!levelText) fail("no level text on the menu");
    const shown = await readPage(page, {
      play: { rect: play, inset: { x: 0.12, y: 0.2 } },
      level: { rect: { ...levelText, y: levelText.y + levelText.height / 2, height: levelText.height / 2 }, inset: { x: 0, y: 0 },
        bright: true },
    });
    if (shown === null) console.log("browser test: no tesseract, the menu's words are not read");
    else {
      if (shown.play !== "PLAY") problems.push(`the Play button reads "${shown.play}" by OCR`);
      if (shown.level !== String(level)) problems.push(`the level reads "${shown.level}" by OCR, not ${level}`);
      console.log(`browser test: OCR reads "${shown.play}" and level "${shown.level}"`);
    }

    // A tap on Play starts a race.
    await page.touchscreen.tap(play.x + play.width / 2, play.y + play.height / 2);
    await page.waitForFunction(() => window.Module.hopQuery("state") === "Game", null, { timeout: 20000 })
      .catch(() => fail("no race after the tap on Play"));
    console.log("browser test: the race started after a tap on Play");

    // One finger: down in the lower middle, held so the racer advances, then dragged slowly to the
    // right and back to the left, on the first hops of the race; the racer moves sideways only during part
    // of each hop, so each drag spans more than one.
    const cdp = await context.newCDPSession(page);
    const y = phone.height * 0.75;
    const touch = (type, x) => cdp.send("Input.dispatchTouchEvent", {
      type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1 }],
    });
    const side = (from, to) => (to.x - from.x) * from.right.x + (to.z - from.z) * from.right.z;
    const drag = async (fromX, toX) => {
      const before = await query(page, "player");
      const steps = 20;
      for (let i = 1; i <= steps; ++i) {
        await touch("touchMove", fromX + ((toX - fromX) * i) / steps);
        await page.waitForTimeout(30);
      }
      await page.waitForTimeout(100);
      return side(before, await query(page, "player"));
    };
    const centre = phone.width / 2, reach = phone.width * 0.35;
    await touch("touchStart", centre);
    await page.waitForTimeout(300);
    const right = await drag(centre, centre + reach);
    const left = await drag(centre + reach, centre - reach);
    await touch("touchEnd");
    console.log(`browser test: drags moved the racer ${right.toFixed(2)} to its right, then ${left.toFixed(2)}`);
    if (!(right > 0.1)) problems.push(`a drag to the right moved the racer ${right} units to its right`);
    if (!(left < -0.1)) problems.push(`a drag to the left moved the racer ${left} units to its right`);

    const errors = await query(page, "errors");
    if (errors.length) problems.push(`the game logged errors: ${errors.join(" | ")}`);

    // After a reload the profile is still there and the menu comes back.
    await page.reload();
    await waitFor(page, "the menu after a reload", inMenu, 60);
    const reloaded = await page.evaluate((key) => localStorage.getItem(key), settingsKey);
    const again = reloaded && JSON.parse(reloaded).PLAYER;
    if (again !== profile) problems.push(`the profile changed across the reload: ${profile} -> ${again}`);
    else console.log("browser test: the profile survived a reload");
  } finally {
    await browser.close();
    server.close();
  }
  if (problems.length) fail(problems.join("\n  "));
  console.log("browser test: passed");
}

main().catch((error) => fail(error.stack || String(error)));
