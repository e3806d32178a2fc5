// Plays the browser build in Chromium as a phone would: a touch screen and a phone viewport at device
// pixel ratio 3, served by scripts/serve (compressed copies, content types) from a copy of the build.
//
//   node browser_test.mjs BUILD_FOLDER
//
// What it checks, each step printing what it measured:
// - every file comes with its content type, brotli or gzip as the browser asks; the app manifest and
//   its icons are there;
// - the page's own title art, before the game's code runs: round dots and a round racer, none cut or
//   crossing, the racer where the game's first frame then draws its own;
// - start-up: the canvas shows a picture (not blank) within 0.5 s of navigation and the menu comes
//   within the splash's 1.7 s plus 0.5 s (best of three fresh visits, so a busy machine does not fail it);
// - the menu's words read back from the drawn page by OCR (tesseract): PLAY on its button, the level number;
// - the name field takes text typed on the phone's keyboard, accents included ("Zoë");
// - the phone's own gestures stay off the canvas (no scroll, zoom, selection or long-press menu);
// - a tap on Play starts a race whose tutorial hand stays on screen, drawn, for at least 1.5 s after the
//   loading veil has cleared; the race holds at least 30 frames per second at pixel ratio 3 (the pictures
//   read or compared are drawn at a fixed render scale; on a page of its own the scale adapts between
//   1 and 2 with the canvas sized to match); one finger
//   dragged sideways steers the racer both ways, and one that starts in the bottom band steers too and
//   changes no debug control;
// - the page's audio runs after the first tap, a tap resumes it when it is held (as browsers hold a
//   page's sound until a gesture), it is suspended while the page is hidden and runs again once shown;
// - with the page hidden for 5 s, game time advances by less than 0.1 s; shown again, the race waits under
//   its "Paused" overlay (the sound and music switches, the vibration one where the page can vibrate,
//   MENU) and goes on after a tap on it;
// - Tab moves a drawn focus ring over the menu's buttons and Enter clicks the one in it;
// - keyboard play: the held up arrow runs the racer, the left arrow steers it, Escape pauses, P carries on;
// - when an opponent falls the loss panel names it on screen ("Juno fell!"), and its retry button starts
//   the next race;
// - after the WebGL context is lost and restored the race goes on drawing;
// - the profile survives a reload, and so does the menu's sound switch once turned off;
// - offline: after a first visit a reload without the network reaches the menu, and a changed build
//   is picked up on the next visit with the old build's cache gone;
// - a desktop window in landscape (1280 x 720 and 2532 x 1170) lays the menu and the race out with no
//   text box cut by the screen edge and none overlapping another;
// - a phone plays in both orientations (844 x 390 and 390 x 844 at pixel ratio 3): the menu and the race
//   with no text box cut or overlapping, PLAY read by OCR, the menu's column in the middle of a sideways
//   screen, and the race going on when the phone turns;
// - an iPhone's Safari (its user agent, no navigator.vibrate): no BUZZ switch, the audio session set to
//   "playback", a silent sound started inside the first touch's end, the audio resumed from
//   "interrupted" by a tap and when the page comes back, storage persistence asked once a profile
//   exists (and never again), and the "Add to Home Screen" hint once, gone at a tap;
// - a hosting page (a portal's frame, README's example) hears hop:loading with rising progress,
//   hop:ready, hop:paused/resumed, hop:gameplay-start/stop and hop:race-end, and its hop:mute silences
//   the game while hop:pause holds it still until hop:resume (in a race, as the player's pause);
// - prefers-reduced-motion turns the game's motion switch off (no speed lines, no confetti), and the
//   menu's MOTION switch turns it back on, kept across a reload;
// - a Russian phone's menu speaks Russian (its Play button read back by OCR where tesseract reads
//   Russian), and the menu's language button goes on to English, kept across a reload;
// - a slow phone (CPU 4x slower, ratio 3): the menu's time and the race's frame rate; a first visit at
//   1.6 Mbit/s with 150 ms round trips: the menu's time and the loading bar's steps; the wasm heap (at
//   most 64 MB) and the textures and renderbuffers (at most 48 MB), printed.
// - a challenge link made by a native run (build/release/hoprace, or HOP_NATIVE) opens in a fresh
//   profile: the menu invites to the challenge, Play starts Kit's race on the same course; a damaged
//   link says so on the menu.
// The time goals (start-up, frame rate) are printed on every run and judged only with
// HOP_WEB_JUDGE_TIMES=1.
// Screenshots go to BUILD_FOLDER/browser-test-*.png. Chromium is the one on PATH (Debian's package).
// When it cannot start at all the test says so and exits 0 (a skip); any other failure exits 1.
import { spawnSync } from "node:child_process";
import { appendFileSync, cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { mkdtemp, rm } from "node:fs/promises";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";
import { chromium } from "playwright-core";
import { serve, stop } from "./serve.mjs";
import { decodePng } from "../../web/png.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, "..", "..");
const build = path.resolve(process.argv[2] || path.join(repo, "build", "web"));
const settingsKey = "hoprace.settings";
// A phone in portrait: CSS pixels and device pixel ratio.
const phone = { width: 390, height: 844, scale: 3 };
const splashSeconds = 1.7;
// Pictures that are read or compared are drawn at one render scale, whatever the machine's speed (the
// page otherwise lowers its pixel ratio while frames run long, and a slow or busy machine would read a
// different picture): ?scale=R. The adaptive scale is checked on a page of its own.
const fixedRatio = 1;
// Time goals (start-up, frame rate) are measurements: they are printed on every run and fail the test
// only with HOP_WEB_JUDGE_TIMES=1, on a machine known to be quiet (a shared CI machine's timing is not).
const load = os.loadavg()[0] / os.cpus().length;
const judgeTimes = process.env.HOP_WEB_JUDGE_TIMES === "1";
function timeGoal(problems, text) {
  if (judgeTimes) problems.push(text);
  else say(`NOT JUDGED (set HOP_WEB_JUDGE_TIMES=1 to judge; load ${load.toFixed(1)} per core): ${text}`);
}

function fail(message) {
  console.error(`browser test: FAILED: ${message}`);
  process.exit(1);
}
const say = (text) => console.log(`browser test: ${text}`);

// --- serving ---------------------------------------------------------------------------------------

// The build is served from a copy, so the test can change it like a new release would.
const folder = mkdtempSync(path.join(os.tmpdir(), "hoprace-web-"));
cpSync(build, folder, { recursive: true, filter: (f) => !/browser-test-.*\.png$/.test(f) });


// --- Chromium --------------------------------------------------------------------------------------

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
      at: performance.now(),
    } : null).catch(() => null);
    if (last && test(last)) return last;
    await new Promise((r) => setTimeout(r, 25));
  }
  fail(`${what} not seen within ${seconds} s; last seen ${JSON.stringify(last)}`);
}

const inMenu = (s) => s.state === "Menu" && !s.scenes.includes("0-Splash") && s.play !== null;

function newPhone(browser, viewport = phone) {
  return browser.newContext({
    viewport: { width: viewport.width, height: viewport.height },
    deviceScaleFactor: viewport.scale,
    isMobile: true,
    hasTouch: true,
  });
}

function watch(page, problems) {
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(`console error: ${message.text()}`);
  });
}

// --- pictures --------------------------------------------------------------------------------------

// How many distinct colours (in steps of 16) a picture has, sampled on a grid.
function colourCount(picture) {
  const seen = new Set();
  for (let y = 0; y < picture.height; y += 7)
    for (let x = 0; x < picture.width; x += 7) {
      const i = (y * picture.width + x) * picture.channels;
      seen.add((picture.data[i] >> 4) << 8 | (picture.data[i + 1] >> 4) << 4 | (picture.data[i + 2] >> 4));
    }
  return seen.size;
}

async function shoot(page, name) {
  const file = path.join(build, `browser-test-${name}.png`);
  const bytes = await page.screenshot({ path: file });
  return decodePng(bytes);
}

// --- the checks ------------------------------------------------------------------------------------

// The bytes as sent (no decoding on the way) and the headers of a GET.
function get(url, headers) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (response) => {
      const parts = [];
      response.on("data", (part) => parts.push(part));
      response.on("end", () => resolve({
        headers: new Map(Object.entries(response.headers).map(([k, v]) => [k.toLowerCase(), String(v)])),
        body: Buffer.concat(parts),
      }));
    }).on("error", reject);
  });
}

// scripts/serve sends each file with its type, as brotli or gzip when asked and raw otherwise; the app
// manifest names the game, its icons (192 and 512 px PNGs), any orientation, full screen and a theme colour.
async function checkServing(origin, problems) {
  const expected = { "index.html": "text/html", "hoprace.js": "text/javascript", "hoprace.wasm": "application/wasm",
    "sw.js": "text/javascript", "manifest.webmanifest": "application/manifest+json", "icon-192.png": "image/png",
    "icon-512.png": "image/png", "Comfortaa-Bold.ttf": "font/ttf" };
  const lines = [];
  for (const [name, type] of Object.entries(expected)) {
    const raw = readFileSync(path.join(folder, name));
    for (const [accept, encoding] of [["br, gzip", "br"], ["gzip", "gzip"], ["identity", null]]) {
      const response = await get(origin + name, { "Accept-Encoding": accept });
      const body = response.body;
      const sent = response.headers.get("content-encoding") ?? null;
      const wanted = name.endsWith(".png") ? null : encoding;
      const decoded = sent === "br" ? zlib.brotliDecompressSync(body) : sent === "gzip" ? zlib.gunzipSync(body) : body;
      if (!response.headers.get("content-type")?.startsWith(type))
        problems.push(`${name} served as ${response.headers.get("content-type")}, expected ${type}`);
      if (sent !== wanted) problems.push(`${name} with Accept-Encoding "${accept}" came as ${sent}, expected ${wanted}`);
      if (!decoded.equals(raw)) problems.push(`${name} (${sent || "raw"}) is not the file's content`);
      if (encoding === "br") lines.push(`${name} ${raw.length} -> ${body.length} B`);
    }
  }
  say(`served with types and encodings: ${lines.join(", ")}`);
  const manifest = JSON.parse(readFileSync(path.join(folder, "manifest.webmanifest"), "utf8"));
  if (manifest.name !== "Hop Race" || manifest.display !== "fullscreen" || manifest.orientation !== "any" ||
      !/^#[0-9a-f]{6}$/i.test(manifest.theme_color || ""))
    problems.push(`the app manifest lacks name, full screen, any orientation or theme colour: ${JSON.stringify(manifest)}`);
  for (const size of [192, 512]) {
    const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}`);
    const picture = icon && decodePng(readFileSync(path.join(folder, icon.src)));
    if (!picture || picture.width !== size || picture.height !== size || colourCount(picture) < 4)
      problems.push(`no ${size} px icon with a picture in the manifest`);
  }
}

// Watches the canvas from the page's first script on: the first moment it holds a picture (more than
// one colour in a small copy of it), in ms since navigation. The drawing buffer is kept for the copy.
function watchFirstPicture() {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, attributes) {
    if (kind === "webgl2") attributes = Object.assign({}, attributes, { preserveDrawingBuffer: true });
    return getContext.call(this, kind, attributes);
  };
  const copy = document.createElement("canvas");
  copy.width = copy.height = 8;
  const look = () => {
    const canvas = document.getElementById("canvas");
    if (canvas && canvas.width > 0) {
      const c = copy.getContext("2d", { willReadFrequently: true });
      c.clearRect(0, 0, 8, 8);
      c.drawImage(canvas, 0, 0, 8, 8);
      const pixels = c.getImageData(0, 0, 8, 8).data, colours = new Set();
      for (let i = 0; i < pixels.length; i += 4) colours.add(pixels.slice(i, i + 4).join(","));
      if (colours.size > 1) {
        window.hopFirstPicture = performance.now();
        return;
      }
    }
    setTimeout(look, 5);
  };
  look();
}

async function checkStartUp(browser, origin, problems) {
  let best = null;
  for (let attempt = 1; attempt <= 3; ++attempt) {
    const context = await newPhone(browser);
    await context.addInitScript(watchFirstPicture);
    const page = await context.newPage();
    watch(page, problems);
    await page.goto(`${origin}index.html?seed=2`);
    const menu = await waitFor(page, "the menu", inMenu, 60);
    const picture = await page.evaluate(() => window.hopFirstPicture ?? null);
    // The game's own marks of its start-up ("hop main", "hop first frame", ...), ms since navigation.
    const marks = await page.evaluate(() => performance.getEntriesByType("mark")
      .filter((m) => m.name.startsWith("hop ")).map((m) => `${m.name.slice(4)} ${m.startTime.toFixed(0)}`));
    await context.close();
    say(`visit ${attempt}: first picture on the canvas after ${picture === null ? "never" : picture.toFixed(0) + " ms"}, ` +
      `menu after ${menu.at.toFixed(0)} ms (load ${os.loadavg()[0].toFixed(1)}); start-up marks: ${marks.join(", ")}`);
    if (picture !== null && (!best || picture + menu.at < best.picture + best.menu)) best = { picture, menu: menu.at };
    if (best && best.picture <= 500 && best.menu <= (splashSeconds + 0.5) * 1000) break;
  }
  if (!best) problems.push("the canvas never showed a picture");
  else {
    if (best.picture > 500) timeGoal(problems, `first picture after ${best.picture.toFixed(0)} ms (at most 500)`);
    if (best.menu > (splashSeconds + 0.5) * 1000) timeGoal(problems, `menu after ${best.menu.toFixed(0)} ms (at most 2200)`);
  }
}

// The page's own title art, drawn before the game's code runs (the game's code is kept away here): in
// the picture, the hop's dots are discs (about pi/4 of their box, not all of it) and the racer is round
// (sky in its box's top corners) in the racers' red, each inside the screen and none crossing another;
// then with the code let through, the game's first frame puts its racer where the page had it. On a
// phone and in a landscape desktop window.
async function checkBackdrop(browser, origin, problems) {
  for (const [name, viewport, touch] of [["backdrop", phone, true], ["backdrop-1280x720",
    { width: 1280, height: 720, scale: 1 }, false]]) {
    const context = touch ? await newPhone(browser, viewport) : await browser.newContext({
      viewport: { width: viewport.width, height: viewport.height }, deviceScaleFactor: viewport.scale });
    const page = await context.newPage();
    await page.route(/hoprace\.(js|wasm)/, (route) => route.abort());
    await page.goto(`${origin}index.html?seed=2`);
    const art = await page.evaluate(() => {
      const box = (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; };
      return { dots: [...document.querySelectorAll("#loading .dot")].map(box),
        racer: box(document.querySelector("#loading .racer")), words: [...document.querySelectorAll("#loading .word")].map(box) };
    });
    await page.waitForTimeout(300);  // the racer's picture decoded
    const picture = await shoot(page, name);
    const k = viewport.scale;
    const pixel = (x, y) => {
      const i = (Math.round(y) * picture.width + Math.round(x)) * picture.channels;
      return [picture.data[i], picture.data[i + 1], picture.data[i + 2]];
    };
    const distance = (a, b) => Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]);
    const sky = pixel(2, 2);
    // The drawn pixels in a box (and the one-pixel ring around it), over the box's own area: a disc's is
    // pi/4 whatever its size and where it falls between pixels.
    const fill = ([x, y, w, h], threshold) => {
      let covered = 0;
      for (let py = Math.max(0, Math.floor(y * k) - 1); py <= Math.min(picture.height - 1, Math.ceil((y + h) * k)); ++py)
        for (let px = Math.max(0, Math.floor(x * k) - 1); px <= Math.min(picture.width - 1, Math.ceil((x + w) * k)); ++px)
          if (distance(pixel(px, py), sky) > threshold) ++covered;
      return covered / (w * h * k * k);
    };
    const where = `the page's art (${viewport.width}x${viewport.height})`;
    const dotFills = art.dots.map((d) => fill(d, distance([255, 255, 255], sky) / 2));
    dotFills.forEach((f, i) => {
      // A disc fills pi/4 (0.79); the browser's soft edge on a small one reads a little fuller; a square fills 1.
      if (art.dots[i][2] * k >= 12 && !(f > 0.7 && f < 0.9))
        problems.push(`${where}: dot ${i} fills ${f.toFixed(2)} of its box (a disc: ${(Math.PI / 4).toFixed(2)}, a square 1)`);
    });
    const [rx, ry, rw, rh] = art.racer, c = rw * 0.1;
    const racerFill = fill(art.racer, 90);
    const corners = [fill([rx, ry, c, c], 90), fill([rx + rw - c, ry, c, c], 90)];
    let red = 0;
    for (let py = Math.ceil(ry * k); py < Math.floor((ry + rh) * k); py += 2)
      for (let px = Math.ceil(rx * k); px < Math.floor((rx + rw) * k); px += 2) red += distance(pixel(px, py), [240, 75, 90]) < 90;
    const redShare = red / ((rw * k / 2) * (rh * k / 2));
    say(`${where}: dots fill ${dotFills.map((f) => f.toFixed(2)).join(", ")} of their boxes; the racer ` +
      `${racerFill.toFixed(2)} (top corners ${corners.map((f) => f.toFixed(2)).join(", ")}, red ${redShare.toFixed(2)})`);
    if (!(racerFill > 0.5 && racerFill < 0.85)) problems.push(`${where}: the racer fills ${racerFill.toFixed(2)} of its box`);
    if (corners.some((f) => f > 0.05)) problems.push(`${where}: the racer's top corners are filled: ${corners}`);
    if (redShare < 0.12) problems.push(`${where}: the racer is not in the racers' red (${redShare.toFixed(2)})`);
    const pieces = [...art.words, ...art.dots, art.racer];
    for (let i = 0; i < pieces.length; ++i) {
      const [x, y, w, h] = pieces[i];
      if (x < -0.5 || y < -0.5 || x + w > viewport.width + 0.5 || y + h > viewport.height + 0.5)
        problems.push(`${where}: piece ${i} ${pieces[i].map(Math.round)} is cut by the screen`);
      for (let j = i + 1; j < pieces.length; ++j)
        if (overlaps(pieces[i].map((v, n) => (n < 2 ? v + 0.5 : v - 1)), pieces[j]))
          problems.push(`${where}: pieces ${i} and ${j} cross`);
    }

    // The game's first frame: its racer where the page had it (device pixels from the bottom-left).
    await page.unroute(/hoprace\.(js|wasm)/);
    watch(page, problems);  // the held-back files were refused with console errors until now
    await page.reload();
    await page.waitForFunction(() => window.Module && window.Module.hopFrames > 0, null, { timeout: 60000 })
      .catch(() => fail("the game drew nothing within 60 s"));
    const screen = await query(page, "screen");
    const drawn = screen.elements.find((e) => e.path.endsWith("PanelSplash/Art/Racer"));
    const ratio = screen.width / viewport.width;
    const expected = [rx * ratio, screen.height - (ry + rh) * ratio, rw * ratio, rh * ratio];
    const off = drawn ? Math.max(...drawn.rect.map((v, i) => Math.abs(v - expected[i]))) : Infinity;
    say(`${where}: the game's first frame draws its racer ${off.toFixed(1)} px from where the page drew it`);
    if (!(off <= 2 * ratio)) problems.push(`${where}: the game's racer ${drawn && drawn.rect} is not where the page drew it (${expected})`);
    await context.close();
  }
}

// Without ?scale the page picks its pixel ratio from the frame rate: between 1 and 2 on a phone of ratio 3
// (RenderScaleTest checks how it moves), with the canvas's drawing buffer of that ratio; and the race's
// frame rate at pixel ratio 3: the render scale gets 3 s to settle, then 5 s are counted (a second
// apart, each sample checks the ratio and the canvas).
async function checkAdaptiveScale(browser, origin, problems) {
  const context = await newPhone(browser);
  const page = await context.newPage();
  watch(page, problems);
  await page.goto(`${origin}index.html?seed=6`);
  await waitFor(page, "the menu (adaptive render scale)", inMenu, 60);
  const sample = () => page.evaluate(() => ({ frames: window.Module.hopFrames, at: performance.now(),
    ratio: window.Module.hopPixelRatio, width: canvas.width, height: canvas.height,
    state: window.Module.hopQuery("state") }));
  const samples = [await sample()];
  const play = await query(page, "button:ButtonPlay");
  await page.touchscreen.tap(play.x + play.width / 2, play.y + play.height / 2);
  await page.waitForFunction(() => window.Module.hopQuery("state") === "Game", null, { timeout: 20000 })
    .catch(() => fail("no race after a tap on Play (adaptive render scale)"));
  await page.waitForTimeout(3000);
  for (let i = 0; i <= 5; ++i) {
    if (i) await page.waitForTimeout(1000);
    samples.push(await sample());
  }
  await context.close();
  const [from, to] = [samples[1], samples[samples.length - 1]];
  const fps = ((to.frames - from.frames) * 1000) / (to.at - from.at);
  say(`race at device pixel ratio ${phone.scale}: ${fps.toFixed(1)} frames per second over 5 s; adaptive render ` +
    `scale: ${samples.map((s) => `${s.state} ${s.ratio.toFixed(2)} (${s.width}x${s.height})`).join(", ")}`);
  if (!(fps >= 30)) timeGoal(problems, `the race ran at ${fps.toFixed(1)} frames per second (at least 30)`);
  // The ratio the game reports is its buffer's width over the canvas's: the height, rounded from the
  // unrounded ratio, may differ from it by the width's rounding scaled up to the height as well.
  const heightSlack = 1 + (0.5 * phone.height) / phone.width;
  for (const s of samples) {
    if (!(s.ratio >= 1 && s.ratio <= 2)) problems.push(`the canvas drew at pixel ratio ${s.ratio} (1 to 2)`);
    if (Math.abs(s.width - phone.width * s.ratio) > 1 || Math.abs(s.height - phone.height * s.ratio) > heightSlack)
      problems.push(`at pixel ratio ${s.ratio} the canvas is ${s.width}x${s.height} pixels`);
  }
}

async function checkGestures(page, problems) {
  const styles = await page.evaluate(() => {
    const canvas = getComputedStyle(document.getElementById("canvas")), body = getComputedStyle(document.body);
    return { touchAction: canvas.touchAction, overscroll: body.overscrollBehaviorY, select: body.userSelect,
      callout: body.webkitTouchCallout ?? "none" };
  });
  if (styles.touchAction !== "none") problems.push(`canvas touch-action is ${styles.touchAction}`);
  if (styles.overscroll !== "none") problems.push(`page overscroll-behavior is ${styles.overscroll} (pull to refresh)`);
  if (styles.select !== "none") problems.push(`page user-select is ${styles.select}`);
  // A long press and a double tap on the canvas (away from any button): no menu, selection, zoom or scroll.
  await page.evaluate(() => {
    window.hopGestures = { menus: 0 };
    window.addEventListener("contextmenu", (e) => { if (!e.defaultPrevented) ++window.hopGestures.menus; });
  });
  const cdp = await page.context().newCDPSession(page);
  const at = [{ x: phone.width * 0.5, y: phone.height * 0.25, id: 7 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at });
  await page.waitForTimeout(1200);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  for (let i = 0; i < 2; ++i) {
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at });
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await page.waitForTimeout(80);
  }
  await page.waitForTimeout(400);
  const after = await page.evaluate(() => ({ menus: window.hopGestures.menus, selected: String(getSelection()),
    zoom: visualViewport.scale, scrolled: scrollX + scrollY }));
  if (after.menus) problems.push(`a long press opened ${after.menus} context menu(s)`);
  if (after.selected) problems.push(`a long press selected "${after.selected}"`);
  if (after.zoom !== 1) problems.push(`a double tap zoomed the page to ${after.zoom}`);
  if (after.scrolled) problems.push("touches scrolled the page");
  await cdp.detach();
  say(`gestures stay off the canvas: ${JSON.stringify({ ...styles, ...after })}`);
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

// What the menu draws reads as words: PLAY on its button, the profile's level on the line under "Level".
async function checkMenuWords(page, problems) {
  const saved = await page.evaluate((key) => localStorage.getItem(key), settingsKey);
  const profile = saved && JSON.parse(JSON.parse(saved).PLAYER || "null");
  const play = await query(page, "button:ButtonPlay");
  const levelText = await query(page, "text:Level");
  if (!profile || !play || !levelText) fail(`no profile, Play button or level text on the menu`);
  // Read from one frame, held still (the game paused as on a hidden page).
  await setHidden(page, true);
  const shown = await readPage(page, {
    play: { rect: play, inset: { x: 0.12, y: 0.2 } },
    level: { rect: { ...levelText, y: levelText.y + levelText.height / 2, height: levelText.height / 2 },
      inset: { x: 0, y: 0 }, bright: true },
  });
  await setHidden(page, false);
  if (shown === null) {
    say("no tesseract, the menu's words are not read");
    return;
  }
  if (shown.play !== "PLAY") problems.push(`the Play button reads "${shown.play}" by OCR`);
  if (shown.level !== String(profile.level)) problems.push(`the level reads "${shown.level}" by OCR, not ${profile.level}`);
  say(`OCR reads "${shown.play}" and level "${shown.level}" on the menu`);
}

async function checkName(page, problems) {
  const box = await query(page, "rect:InputName");
  if (!box) fail("no name field in the menu");
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === "hop-keyboard", null,
    { timeout: 5000 }).catch(() => problems.push("a tap on the name field did not bring up the keyboard"));
  for (let i = 0; i < 24; ++i) await page.keyboard.press("Backspace");
  await page.keyboard.type("Zo");
  await page.keyboard.insertText("ë"); // as a phone keyboard's accent picker sends it
  await page.keyboard.press("Enter");
  await page.waitForTimeout(300);
  const saved = await page.evaluate((key) => localStorage.getItem(key), settingsKey);
  const profile = saved && JSON.parse(JSON.parse(saved).PLAYER || "null");
  if (!profile || profile.nickname !== "Zoë") problems.push(`the name typed as "Zoë" was saved as ${JSON.stringify(profile)}`);
  else say(`the name field took "Zoë" from the keyboard (profile ${JSON.stringify(profile)})`);
}

async function checkRace(page, context, problems) {
  const play = await query(page, "button:ButtonPlay");
  await page.touchscreen.tap(play.x + play.width / 2, play.y + play.height / 2);
  await page.waitForFunction(() => window.Module.hopQuery("state") === "Game", null, { timeout: 20000 })
    .catch(() => fail("no race after the tap on Play"));
  say("the race started after a tap on Play");
  await checkHand(page, problems);
  const audio = await page.waitForFunction(() => window.Module.hopQuery("audio") === "running", null, { timeout: 5000 })
    .then(() => "running", () => query(page, "audio"));
  say(`audio after the first taps: ${audio}`);
  if (audio !== "running") problems.push(`the page's audio is "${audio}" after a tap, not running`);

  // Steering on the first hops: one finger down in the lower middle, held so the racer advances, then
  // dragged slowly to the right and back to the left; the racer moves sideways only during part of each
  // hop, so each drag spans more than one.
  const cdp = await context.newCDPSession(page);
  const y = phone.height * 0.75;
  const touch = (type, x) => cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1 }],
  });
  const side = (a, b) => (b.x - a.x) * a.right.x + (b.z - a.z) * a.right.z;
  const drag = async (fromX, toX) => {
    const before = await query(page, "player");
    for (let i = 1; i <= 20; ++i) {
      await touch("touchMove", fromX + ((toX - fromX) * i) / 20);
      await page.waitForTimeout(30);
    }
    await page.waitForTimeout(100);
    return side(before, await query(page, "player"));
  };
  // Steering follows the finger in screen pixels, so at pixel ratio 3 a short drag goes a long way.
  const centre = phone.width / 2, reach = phone.width * 0.06;
  await touch("touchStart", centre);
  await page.waitForTimeout(300);
  const right = await drag(centre, centre + reach);
  const left = await drag(centre + reach, centre - reach);
  await touch("touchEnd");
  await cdp.detach();
  say(`drags moved the racer ${right.toFixed(2)} to its right, then ${left.toFixed(2)}`);
  if (!(right > 0.1)) problems.push(`a drag to the right moved the racer ${right} units to its right`);
  if (!(left < -0.1)) problems.push(`a drag to the left moved the racer ${left} units to its right`);
  await checkBottomBand(page, context, problems);
  await checkLoss(page, problems);

  const drawn = await page.evaluate(() => ({ ratio: window.Module.hopPixelRatio, width: canvas.width,
    height: canvas.height }));
  if (drawn.ratio !== fixedRatio || drawn.width !== Math.round(phone.width * fixedRatio) ||
    drawn.height !== Math.round(phone.height * fixedRatio))
    problems.push(`with ?scale=${fixedRatio} the race drew at pixel ratio ${drawn.ratio} on ${drawn.width}x${drawn.height}`);
  await shoot(page, "race");
  await checkContextLoss(page, problems);
  await checkHidden(page, problems);
  await checkKeys(page, problems);
}

// Hides or shows the page and reads the game time in one step: the page's visibility handler pauses the
// game at once, and while it is hidden the canvas keeps its last picture.
const setHidden = (page, hidden) => page.evaluate((h) => {
  const time = window.Module.hopQuery("time");
  Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
  Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
  document.dispatchEvent(new Event("visibilitychange"));
  return { time, after: window.Module.hopQuery("time"), paused: window.Module.hopQuery("paused") };
}, hidden);

// Carries a race paused for the player on (a hidden page pauses it, and it waits for the player once
// shown), by Escape as a keyboard player would; nothing when no race is paused.
async function carryOn(page) {
  if (!(await query(page, "pause")).paused) return;
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => !window.Module.hopQuery("pause").paused, null, { timeout: 5000 })
    .catch(() => fail("Escape did not carry the paused race on"));
}

// A picture of the game held still, with the report of what is on it (rectangles in device pixels from
// the bottom-left, which at the phone's pixel ratio are the screenshot's pixels).
async function stillShot(page, name) {
  await setHidden(page, true);
  await page.waitForTimeout(100);
  const report = await query(page, "screen");
  const picture = await shoot(page, name);
  await setHidden(page, false);
  await carryOn(page);
  return { report, picture };
}

// The share of a rectangle's pixels (from the report, bottom-left origin) that differ clearly between two
// pictures of the same size.
function changedShare(a, b, rect) {
  const [x0, y0, w, h] = rect.map(Math.round);
  let inside = 0, changed = 0;
  for (let y = Math.max(0, a.height - y0 - h); y < Math.min(a.height, a.height - y0); y += 3)
    for (let x = Math.max(0, x0); x < Math.min(a.width, x0 + w); x += 3, ++inside) {
      const i = (y * a.width + x) * a.channels, j = (y * b.width + x) * b.channels;
      const d = Math.abs(a.data[i] - b.data[j]) + Math.abs(a.data[i + 1] - b.data[j + 1]) +
        Math.abs(a.data[i + 2] - b.data[j + 2]);
      if (d > 60) ++changed;
    }
  return inside ? changed / inside : 0;
}

const overlaps = (a, b) => a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];

// The first race teaches: with no finger on the screen, the tutorial hand stays on screen for at least
// 1.5 s of game time after the loading veil has cleared, and it is drawn where the game puts it: two
// pictures held still while the race waits, with the hand at two places apart, differ inside both of
// its rectangles.
async function checkHand(page, problems) {
  const handSeconds = 1.5;
  let cleared = null, gone = null, last = null;
  const stills = [];
  const until = Date.now() + 30000;
  while (Date.now() < until) {
    const s = await query(page, "screen");
    last = s;
    if (cleared === null && s.state === "Game" && s.veil === 0) cleared = s.time;
    if (cleared !== null) {
      if (!s.hand.shown) {
        gone = s.time;
        break;
      }
      if (s.time >= cleared + handSeconds + 0.1) break;
      if (stills.length === 0 || (stills.length === 1 && !overlaps(stills[0].report.hand.rect, s.hand.rect))) {
        const still = await stillShot(page, `hand-${stills.length}`);
        const apart = stills.length === 0 || !overlaps(stills[0].report.hand.rect, still.report.hand.rect);
        if (still.report.hand.shown && still.report.veil === 0 && apart) stills.push(still);
      }
    }
    await page.waitForTimeout(20);
  }
  if (cleared === null) {
    problems.push(`the loading veil never cleared on the first race: last seen ${JSON.stringify(last && last.veil)}`);
    return;
  }
  const shown = (gone ?? last.time) - cleared;
  say(`first race: the veil cleared at ${cleared.toFixed(2)} s of game time; the hand ` +
    (gone === null ? `was still on screen ${shown.toFixed(2)} s later` : `went ${shown.toFixed(2)} s later`));
  if (gone !== null && shown < handSeconds)
    problems.push(`the tutorial hand went ${shown.toFixed(2)} s after the loading veil cleared (at least ${handSeconds})`);
  if (stills.length < 2) {
    problems.push(`the hand was not seen at two places apart after the veil (${stills.length} pictures)`);
    return;
  }
  const [a, b] = stills;
  const here = changedShare(a.picture, b.picture, a.report.hand.rect);
  const there = changedShare(b.picture, a.picture, b.report.hand.rect);
  say(`the hand drawn at ${a.report.hand.rect.map(Math.round)} then ${b.report.hand.rect.map(Math.round)}: ` +
    `${(here * 100).toFixed(0)} % and ${(there * 100).toFixed(0)} % of its pixels change as it moves`);
  if (here < 0.2 || there < 0.2)
    problems.push(`the hand is not drawn where it is: ${(here * 100).toFixed(0)} % and ${(there * 100).toFixed(0)} % ` +
      "of its rectangles change between its two places");
}

// Without developer mode, a finger that comes down in the bottom band (where the drag-gain slider would
// be) and drags steers the racer, and no debug control is on screen or changes the gain.
async function checkBottomBand(page, context, problems) {
  const before = await query(page, "speedDrag");
  const screen = await query(page, "screen");
  const debug = screen.elements.filter((e) => /Slider/.test(e.path));
  if (debug.length) problems.push(`debug controls on screen outside developer mode: ${debug.map((e) => e.path)}`);
  const cdp = await context.newCDPSession(page);
  const y = phone.height * 0.97, from = phone.width * 0.3, reach = phone.width * 0.06;
  const touch = (type, x) => cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 2 }],
  });
  const start = await query(page, "player");
  await touch("touchStart", from);
  await page.waitForTimeout(300);
  for (let i = 1; i <= 20; ++i) {
    await touch("touchMove", from + (reach * i) / 20);
    await page.waitForTimeout(30);
  }
  await page.waitForTimeout(100);
  const end = await query(page, "player");
  await touch("touchEnd");
  await cdp.detach();
  const moved = (end.x - start.x) * start.right.x + (end.z - start.z) * start.right.z;
  const after = await query(page, "speedDrag");
  say(`a drag from the bottom band moved the racer ${moved.toFixed(2)} to its right; speedDrag ${before} -> ${after}`);
  if (!(moved > 0.1)) problems.push(`a drag from the bottom band moved the racer ${moved} units to its right`);
  if (after !== before) problems.push(`a drag from the bottom band changed speedDrag from ${before} to ${after}`);
}

// The loss panel names the racer that fell, drawn on the screen: an opponent drops below the course and
// the panel's title reads "<name> fell!" inside the screen, with its letters drawn (and read, when
// tesseract is there); then its retry button starts the next race.
async function checkLoss(page, problems) {
  const drop = await query(page, "drop:1");
  if (!drop.name) {
    problems.push(`no opponent could be dropped: ${JSON.stringify(drop)}`);
    return;
  }
  // An opponent may have fallen on its own just before (slow frames make that rarer than 2 %): the
  // race then ended with it, and the panel names it.
  const name = drop.state === "Game" ? drop.name : drop.fallen;
  const wanted = `${name} fell!`;
  let title = null;
  const until = Date.now() + 20000;
  while (Date.now() < until && !title) {
    const s = await query(page, "screen");
    if (s.panels.includes("PanelLose")) title = s.elements.find((e) => e.kind === "text" && /PanelLose/.test(e.path) &&
      /Title/.test(e.path) && e.alpha > 0.99);
    if (!title) await page.waitForTimeout(50);
  }
  if (!title) {
    problems.push(`no loss panel title on screen after ${name} fell`);
    return;
  }
  await page.waitForTimeout(800); // the punch settles
  const { report, picture } = await stillShot(page, "loss");
  const drawn = report.elements.find((e) => e.kind === "text" && /PanelLose/.test(e.path) && /Title/.test(e.path));
  const [x, y, w, h] = drawn.rect;
  const inside = x >= 0 && y >= 0 && x + w <= report.width && y + h <= report.height;
  // Letters: bright pixels over the panel's dark shade, in the title's box.
  let pixels = 0, bright = 0;
  for (let py = Math.max(0, Math.round(report.height - y - h)); py < Math.min(picture.height, report.height - y); py += 2)
    for (let px = Math.max(0, Math.round(x)); px < Math.min(picture.width, x + w); px += 2, ++pixels) {
      const i = (py * picture.width + px) * picture.channels;
      if (picture.data[i] + picture.data[i + 1] + picture.data[i + 2] > 600) ++bright;
    }
  let read = "";
  const crop = path.join(build, "browser-test-loss-title.png");
  await setHidden(page, true);
  await page.screenshot({ path: crop, clip: { x: x / phone.scale, y: (report.height - y - h) / phone.scale,
    width: w / phone.scale, height: h / phone.scale } });
  await setHidden(page, false);
  await carryOn(page);
  const ocr = spawnSync("tesseract", [crop, "-", "--psm", "7"], { encoding: "utf8" });
  if (ocr.status === 0) read = ocr.stdout.replace(/\s+/g, " ").trim();
  say(`${name} fell${drop.state === "Game" ? "" : " on its own"}: the loss panel says "${drawn.text}" in ` +
    `${drawn.rect.map(Math.round)} (${(bright * 100 / Math.max(1, pixels)).toFixed(1)} % of it lit; read on screen: "${read}")`);
  if (drawn.text !== wanted) problems.push(`the loss panel says "${drawn.text}" when ${name} fell ("${wanted}")`);
  if (!inside) problems.push(`the loss title ${drawn.rect} is cut by the screen ${report.width}x${report.height}`);
  if (bright < pixels * 0.01) problems.push(`the loss title's letters are not drawn (${bright} of ${pixels} pixels lit)`);
  // The face under the title, drawn: an emoji's yellow over much of its box.
  const face = report.elements.find((e) => e.kind === "image" && /PanelLose\/Window\/Face/.test(e.path));
  let yellow = 0, facePixels = 0;
  if (face) {
    const [fx, fy, fw, fh] = face.rect;
    for (let py = Math.max(0, Math.round(report.height - fy - fh)); py < Math.min(picture.height, report.height - fy); py += 2)
      for (let px = Math.max(0, Math.round(fx)); px < Math.min(picture.width, fx + fw); px += 2, ++facePixels) {
        const i = (py * picture.width + px) * picture.channels;
        const [r, g, b] = [picture.data[i], picture.data[i + 1], picture.data[i + 2]];
        if (r > 200 && g > 150 && b < 110) ++yellow;
      }
  }
  say(`the loss panel's face: ${face ? `${face.rect.map(Math.round)}, ${(yellow * 100 / Math.max(1, facePixels)).toFixed(0)} % yellow` : "none"}`);
  if (!face || yellow < facePixels * 0.2) problems.push(`the loss panel's face is not drawn (${yellow} of ${facePixels} pixels yellow)`);
  // The name, read from the picture (its letters only: the reader takes the pixel font's "f" for a "t").
  const letters = (text) => text.toLowerCase().replace(/[^\p{L}]/gu, "");
  if (ocr.status === 0 && !letters(read).includes(letters(name)))
    problems.push(`the loss title reads "${read}" on screen, without "${name}"`);

  // The retry button comes and starts the next race.
  let retry = null;
  const by = Date.now() + 20000;
  while (Date.now() < by && !(retry = await query(page, "button:ButtonNext"))) await page.waitForTimeout(100);
  if (!retry) fail("no retry button on the loss panel");
  await page.touchscreen.tap(retry.x + retry.width / 2, retry.y + retry.height / 2);
  await page.waitForFunction(() => window.Module.hopQuery("state") === "Game", null, { timeout: 20000 })
    .catch(() => fail("no new race after the loss panel's retry"));
  say("the loss panel's retry started the next race");
}

// A race hidden and shown again waits for the player under its "Paused" overlay (game time held, the
// sound and music switches on it, and "MENU"); a tap on the shade carries it on.
async function checkPausedOverlay(page, show, problems) {
  const pause = await query(page, "pause");
  await page.waitForTimeout(1000);
  const waited = await query(page, "time");
  const { report } = await heldShot(page, "paused");
  const text = (name) => report.elements.find((e) => e.kind === "text" && e.path.endsWith(name));
  const title = text("PanelPause/Title");
  const switches = report.elements.filter((e) => /PanelPause\/Switches\/Switch[A-Z]+$/.test(e.path))
    .map((e) => e.path.split("Switch").pop());
  say(`shown again: the race is ${pause.paused ? `paused (${pause.reason})` : "not paused"}, game time ` +
    `${show.time.toFixed(3)} -> ${waited.toFixed(3)} s in 1 s; the overlay says "${title && title.text}", ` +
    `switches ${switches.join(", ")}`);
  if (!pause.paused || pause.reason !== "hidden") problems.push(`the race shown again is not paused for the player: ${JSON.stringify(pause)}`);
  if (!(waited - show.time < 0.05)) problems.push(`game time went on ${(waited - show.time).toFixed(2)} s under the pause overlay`);
  if (!title || title.text !== "Paused") problems.push(`no "Paused" title on the overlay: ${JSON.stringify(title)}`);
  if (!switches.includes("SOUND") || !switches.includes("MUSIC")) problems.push(`the overlay's switches are ${switches}`);
  if (!text("ButtonMenu/Text") || text("ButtonMenu/Text").text !== "MENU") problems.push("no MENU button on the overlay");
  // The page's vibration decides the vibration switch (headless Chromium has navigator.vibrate).
  const vibrates = await page.evaluate(() => typeof navigator.vibrate === "function");
  if (switches.includes("BUZZ") !== vibrates) problems.push(`the vibration switch is ${switches.includes("BUZZ") ? "" : "not "}shown where vibration is ${vibrates ? "" : "not "}there`);
  const shade = await query(page, "button:ButtonResume");
  // The middle of the screen, between the words above and the switches below.
  await page.touchscreen.tap(shade.x + shade.width / 2, shade.y + shade.height / 2);
  await page.waitForFunction(() => !window.Module.hopQuery("pause").paused, null, { timeout: 5000 })
    .catch(() => problems.push("a tap on the pause overlay did not carry the race on"));
}

// A picture of the overlay as drawn, with the report of what is on it (the race is held by its pause).
async function heldShot(page, name) {
  const report = await query(page, "screen");
  const picture = await shoot(page, name);
  return { report, picture };
}

// Tab puts a visible ring on the menu's buttons, one after another, and Enter clicks the one in it (here
// the menu's sound switch, clicked twice so it ends as it was).
async function checkFocusRing(page, problems) {
  const ringAround = async () => {
    const s = await query(page, "screen");
    const bars = s.elements.filter((e) => /FocusRing\/Bar$/.test(e.path));
    return { bars, owner: bars.length ? bars[0].path.replace(/\/FocusRing\/Bar$/, "").split("/").pop() : null };
  };
  const visited = [];
  for (let i = 0; i < 8; ++i) {
    await page.keyboard.press("Tab");
    await page.waitForTimeout(150);
    const ring = await ringAround();
    if (ring.bars.length !== 4) {
      problems.push(`Tab ${i + 1}: the focus ring has ${ring.bars.length} bars drawn, not 4`);
      return;
    }
    visited.push(ring.owner);
    if (ring.owner === "SwitchSOUND") break;
  }
  await shoot(page, "focus-ring");
  say(`Tab rings the menu's buttons: ${visited.join(", ")}`);
  if (new Set(visited).size < 2) problems.push(`Tab did not move the focus ring: ${visited.join(", ")}`);
  if (visited[visited.length - 1] !== "SwitchSOUND") return;
  const before = (await query(page, "switches")).sound;
  await page.keyboard.press("Enter");
  await page.waitForTimeout(150);
  const flipped = (await query(page, "switches")).sound;
  await page.keyboard.press("Enter");
  await page.waitForTimeout(150);
  say(`Enter on the ringed sound switch: ${before} -> ${flipped} -> ${(await query(page, "switches")).sound}`);
  if (flipped === before) problems.push("Enter did not click the button in the focus ring");
}

// Keyboard play: held up arrow runs the racer, the left arrow steers it, Escape pauses and P carries on.
async function checkKeys(page, problems) {
  await carryOn(page);
  const start = await query(page, "player");
  await page.keyboard.down("ArrowUp");
  await page.waitForTimeout(1200);
  const ran = await query(page, "player");
  const side = (a, b) => (b.x - a.x) * a.right.x + (b.z - a.z) * a.right.z;
  const forward = (a, b) => (b.x - a.x) * a.right.z * -1 + (b.z - a.z) * a.right.x;
  await page.keyboard.down("ArrowLeft");
  await page.waitForTimeout(600);
  await page.keyboard.up("ArrowLeft");
  const steered = await query(page, "player");
  await page.keyboard.press("Escape");
  await page.waitForTimeout(300);
  const paused = await query(page, "pause");
  const t0 = await query(page, "time");
  await page.waitForTimeout(500);
  const t1 = await query(page, "time");
  await page.keyboard.press("KeyP");
  await page.waitForTimeout(300);
  const resumed = await query(page, "pause");
  await page.keyboard.up("ArrowUp");
  const state = await query(page, "state");
  say(`keys: the up arrow ran the racer ${forward(start, ran).toFixed(2)} forward in 1.2 s, the left arrow ` +
    `moved it ${side(ran, steered).toFixed(2)} to its right; Escape paused it (${paused.reason}, game time ` +
    `${t0.toFixed(3)} -> ${t1.toFixed(3)}), P carried on (${resumed.paused ? "still paused" : "running"})`);
  if (state !== "Game") return; // the race ended meanwhile (a fall): the rest is not the keys' doing
  if (!(forward(start, ran) > 1)) problems.push(`holding the up arrow ran the racer ${forward(start, ran)} forward`);
  if (!(side(ran, steered) < -0.1)) problems.push(`the left arrow moved the racer ${side(ran, steered)} to its right`);
  if (!paused.paused || paused.reason !== "key") problems.push(`Escape did not pause the race: ${JSON.stringify(paused)}`);
  if (t1 !== t0) problems.push(`game time went on while paused by Escape: ${t0} -> ${t1}`);
  if (resumed.paused) problems.push("P did not carry the race on");
}

async function checkHidden(page, problems) {
  const hide = await setHidden(page, true);
  await page.waitForTimeout(5000);
  const hiddenAudio = await query(page, "audio");
  const show = await setHidden(page, false);
  await checkPausedOverlay(page, show, problems);
  const carriedOn = await query(page, "time");
  await page.waitForTimeout(1000);
  const after = await query(page, "time");
  const shownAudio = await query(page, "audio");
  say(`audio while hidden: ${hiddenAudio}; once shown and carried on: ${shownAudio}`);
  if (hiddenAudio !== "suspended") problems.push(`the page's audio was "${hiddenAudio}" while hidden, not suspended`);
  if (shownAudio !== "running") problems.push(`the page's audio was "${shownAudio}" once shown and carried on, not running`);
  say(`hidden 5 s: game time ${hide.time.toFixed(3)} -> ${show.time.toFixed(3)} s (paused ${hide.paused}); ` +
    `1 s after carrying on: ${carriedOn.toFixed(2)} -> ${after.toFixed(2)} s`);
  if (!(show.time - hide.time < 0.1)) problems.push(`game time advanced ${(show.time - hide.time).toFixed(2)} s while hidden`);
  if (!hide.paused) problems.push("the engine did not report itself paused while hidden");
  if (show.paused) problems.push("the engine stayed paused once shown");
  if (!(after > carriedOn)) problems.push(`the game did not go on: game time ${carriedOn} -> ${after} in 1 s`);
}

// The menu's sound switch, tapped off, stays off across a reload (kept in the settings), then back on.
// Before the first tap the page's audio is held as a phone's browser holds it until a gesture: the tap
// must resume it.
async function checkSoundSwitch(page, problems) {
  await page.evaluate(() => window.AL.currentCtx.audioCtx.suspend());
  const held = await query(page, "audio");
  const tapSwitch = async () => {
    const button = await query(page, "button:SwitchSOUND");
    if (!button) return fail("no sound switch on the menu");
    await page.touchscreen.tap(button.x + button.width / 2, button.y + button.height / 2);
    await page.waitForTimeout(300);
    return (await query(page, "switches")).sound;
  };
  const before = (await query(page, "switches")).sound;
  const off = await tapSwitch();
  const resumed = await page.waitForFunction(() => window.Module.hopQuery("audio") === "running", null,
    { timeout: 3000 }).then(() => "running", () => query(page, "audio"));
  say(`audio held (${held}), then after a tap: ${resumed}`);
  if (held !== "suspended" || resumed !== "running")
    problems.push(`a tap did not resume the held audio (${held} -> ${resumed})`);
  await page.reload();
  await waitFor(page, "the menu after a reload", inMenu, 60);
  const kept = (await query(page, "switches")).sound;
  const stored = await page.evaluate((key) => JSON.parse(localStorage.getItem(key)).sound, settingsKey);
  const on = await tapSwitch();
  say(`sound switch: ${before} -> tapped ${off} -> after a reload ${kept} (stored ${stored}) -> tapped ${on}`);
  if (before !== true || off !== false || kept !== false || stored !== 0 || on !== true)
    problems.push("the sound switch did not turn off, stay off across a reload and turn on again");
}

async function checkContextLoss(page, problems) {
  const drawnBefore = colourCount(await shoot(page, "before-loss"));
  const lost = await page.evaluate(() => {
    const gl = document.getElementById("canvas").getContext("webgl2");
    window.hopLoseContext = gl.getExtension("WEBGL_lose_context");
    if (!window.hopLoseContext) return false;
    window.hopLoseContext.loseContext();
    return gl.isContextLost();
  });
  if (!lost) {
    problems.push("WEBGL_lose_context could not take the context away");
    return;
  }
  await page.waitForTimeout(500);
  await page.evaluate(() => window.hopLoseContext.restoreContext());
  await page.waitForTimeout(1500);
  const f0 = await page.evaluate(() => window.Module.hopFrames);
  await page.waitForTimeout(1000);
  const f1 = await page.evaluate(() => window.Module.hopFrames);
  const picture = await shoot(page, "after-restore");
  const colours = colourCount(picture);
  const errors = (await query(page, "errors")).filter((line) => !/context/i.test(line));
  say(`context lost and restored: ${f1 - f0} frames in the next second, ${colours} colours on screen ` +
    `(${drawnBefore} before the loss)`);
  if (f1 - f0 < 2) problems.push(`only ${f1 - f0} frames in a second after the context came back`);
  if (colours < Math.min(8, drawnBefore)) problems.push(`after the restore the screen has ${colours} colours`);
  if (errors.length) problems.push(`errors after the restore: ${errors.join(" | ")}`);
}

async function checkOffline(browser, server, problems) {
  const context = await newPhone(browser);
  const page = await context.newPage();
  watch(page, problems);
  const url = `${server.origin}index.html?seed=3`;
  await page.goto(url);
  await waitFor(page, "the menu on a first visit", inMenu, 60);
  const version = await page.evaluate(() => document.querySelector('meta[name="hop-version"]').content);
  // The service worker has taken the page and cached this build's files.
  await page.waitForFunction(async (v) => {
    if (!navigator.serviceWorker.controller) return false;
    const cache = await caches.open(`hoprace-${v}`);
    return (await cache.keys()).length >= 7 && !!(await cache.match(`Comfortaa-Bold.ttf?v=${v}`));
  }, version, { timeout: 30000, polling: 200 }).catch(() => fail("the service worker did not cache the build and its font"));

  // No network at all: the browser is offline and the server is gone.
  await stop(server);
  await context.setOffline(true);
  await page.reload();
  await waitFor(page, "the menu on an offline reload", inMenu, 60);
  say(`offline reload reached the menu (build ${version})`);
  await context.setOffline(false);

  // A new build: the game changes, the packager stamps a new version.
  appendFileSync(path.join(folder, "hoprace.js"), "\n// a later build\n");
  const packed = spawnSync(process.execPath, [path.join(repo, "web", "package.mjs"), folder], { encoding: "utf8" });
  if (packed.status !== 0) fail(`packaging the changed build failed: ${packed.stderr}`);
  const newVersion = readFileSync(path.join(folder, "index.html"), "utf8").match(/name="hop-version" content="(\w+)"/)[1];
  const again = await serve(folder, server.port);
  await page.reload();
  await waitFor(page, "the menu after a new build", inMenu, 60);
  const seen = await page.evaluate(() => document.querySelector('meta[name="hop-version"]').content);
  const scriptVersion = await page.evaluate(() => [...document.scripts].map((s) => s.src).find((s) => s.includes("hoprace.js")));
  await page.waitForFunction(async (v) => {
    const names = await caches.keys();
    return names.length === 1 && names[0] === `hoprace-${v}`;
  }, newVersion, { timeout: 30000, polling: 200 }).catch(async () =>
    problems.push(`old caches kept: ${JSON.stringify(await page.evaluate(() => caches.keys()))}`));
  say(`the next visit after a new build runs ${seen} (was ${version}, script ${scriptVersion})`);
  if (seen !== newVersion || !scriptVersion.includes(newVersion))
    problems.push(`after a new build (${newVersion}) the page ran ${seen} with ${scriptVersion}`);
  await context.close();
  return again;
}

// Every text box (texts and the name field) of the panels whose paths hold one of `parts` on screen whole,
// and no two of them overlapping, read from the rectangles the game draws; the number of boxes.
function checkTextBoxes(screen, parts, what, problems) {
  const texts = screen.elements.filter((e) => (e.kind === "text" || e.kind === "field") &&
    parts.some((p) => e.path.includes(p)));
  if (texts.length < 2) problems.push(`${what}: only ${texts.length} text boxes`);
  for (const t of texts) {
    const [x, y, w, h] = t.rect;
    if (x < -0.5 || y < -0.5 || x + w > screen.width + 0.5 || y + h > screen.height + 0.5)
      problems.push(`${what}: "${t.text}" (${t.path}) is cut by the screen edge`);
  }
  for (let i = 0; i < texts.length; ++i)
    for (let j = i + 1; j < texts.length; ++j) {
      const a = texts[i], b = texts[j];
      // A caption on its own button or field is one box.
      if (a.path === b.path || a.path.startsWith(b.path + "/") || b.path.startsWith(a.path + "/")) continue;
      const [ax, ay, aw, ah] = a.rect, [bx, by, bw, bh] = b.rect;
      if (ax < bx + bw - 0.5 && bx < ax + aw - 0.5 && ay < by + bh - 0.5 && by < ay + ah - 0.5)
        problems.push(`${what}: "${a.text}" and "${b.text}" overlap`);
    }
  return texts.length;
}

// A desktop browser window in landscape lays the menu and the race out in their portrait column: every
// text box on screen whole, none overlapping another.
async function checkDesktopWindow(browser, origin, problems) {
  for (const size of [{ width: 1280, height: 720 }, { width: 2532, height: 1170 }]) {
    const context = await browser.newContext({ viewport: size, deviceScaleFactor: 1 });
    const page = await context.newPage();
    watch(page, problems);
    await page.goto(`${origin}index.html?seed=5`);
    await waitFor(page, `the menu in a ${size.width}x${size.height} window`, inMenu, 60);
    const label = `${size.width}x${size.height}`;
    const menu = await query(page, "screen");
    const inMenuBoxes = checkTextBoxes(menu, ["PanelMenu/"], `${label} menu`, problems);
    if (menu.width !== size.width || menu.height !== size.height)
      problems.push(`a ${size.width}x${size.height} window gave the game a ${menu.width}x${menu.height} screen`);
    const play = await query(page, "button:ButtonPlay");
    await page.mouse.click(play.x + play.width / 2, play.y + play.height / 2);
    await page.waitForFunction(() => window.Module.hopQuery("state") === "Game", null, { timeout: 20000 })
      .catch(() => fail(`no race after a click on Play in a ${size.width}x${size.height} window`));
    await page.waitForTimeout(1000);
    const race = await query(page, "screen");
    const inRaceBoxes = checkTextBoxes(race, ["PanelGame/", "PanelTopGame/"], `${label} race`, problems);
    await shoot(page, `window-${size.width}x${size.height}`);
    say(`a ${size.width}x${size.height} window: ${inMenuBoxes} text boxes on the menu and ${inRaceBoxes} in the ` +
      "race, none cut or overlapping");
    await context.close();
  }
}

// A phone plays held either way: sideways the race is as wide as the screen with the menu's column in its
// middle (as in a landscape window), upright the column is the screen. Nothing pauses or covers the game,
// and a phone turned during a race goes on racing on the new screen.
async function checkOrientations(browser, origin, problems) {
  const sideways = { width: phone.height, height: phone.width, scale: phone.scale };
  for (const [size, turned] of [[sideways, phone], [phone, sideways]]) {
    const label = `${size.width}x${size.height}`;
    const context = await newPhone(browser, size);
    const page = await context.newPage();
    watch(page, problems);
    await page.goto(`${origin}index.html?seed=4&scale=${fixedRatio}`);
    await waitFor(page, `the menu on a ${label} phone`, inMenu, 60);
    if (await query(page, "paused")) problems.push(`the game is paused on a ${label} phone`);
    const menu = await query(page, "screen");
    if (menu.width !== size.width * size.scale || menu.height !== size.height * size.scale)
      problems.push(`a ${label} phone at ratio ${size.scale} gave the game a ${menu.width}x${menu.height} screen`);
    const menuBoxes = checkTextBoxes(menu, ["PanelMenu/"], `${label} phone menu`, problems);
    const play = await query(page, "button:ButtonPlay");
    const middle = play.x + play.width / 2;
    if (Math.abs(middle - size.width / 2) > size.width * 0.02)
      problems.push(`on a ${label} phone the Play button stands at x ${middle.toFixed(0)}, not in the middle`);
    if (play.x < 0 || play.y < 0 || play.x + play.width > size.width || play.y + play.height > size.height)
      problems.push(`on a ${label} phone the Play button is cut: ${JSON.stringify(play)}`);
    await setHidden(page, true);
    await page.waitForTimeout(100);
    const words = await readPage(page, { play: { rect: play, inset: { x: 0.12, y: 0.2 } } });
    await shoot(page, `phone-${label}-menu`);
    await setHidden(page, false);
    if (words && words.play !== "PLAY") problems.push(`on a ${label} phone the Play button reads "${words.play}"`);

    await page.touchscreen.tap(middle, play.y + play.height / 2);
    await page.waitForFunction(() => window.Module.hopQuery("state") === "Game", null, { timeout: 20000 })
      .catch(() => problems.push(`no race after a tap on Play on a ${label} phone`));
    await page.waitForTimeout(1000);
    const race = await query(page, "screen");
    const raceBoxes = checkTextBoxes(race, ["PanelGame/", "PanelTopGame/"], `${label} phone race`, problems);
    await shoot(page, `phone-${label}-race`);

    // Turned during the race: game time goes on and the screen is the new one.
    const before = await query(page, "time");
    await page.setViewportSize({ width: turned.width, height: turned.height });
    const going = await page.waitForFunction((t) => window.Module.hopQuery("time") > t + 0.3, before, { timeout: 20000 })
      .then(() => true, () => false);
    if (!going || (await query(page, "paused"))) problems.push(`the game stopped when a ${label} phone turned`);
    await page.waitForTimeout(300);
    const after = await query(page, "screen");
    if (after.width !== turned.width * turned.scale || after.height !== turned.height * turned.scale)
      problems.push(`turned to ${turned.width}x${turned.height}, the game kept a ${after.width}x${after.height} screen`);
    if (after.state === "Game")
      checkTextBoxes(after, ["PanelGame/", "PanelTopGame/"], `${label} phone turned during a race`, problems);
    await shoot(page, `phone-${label}-turned`);
    say(`a ${label} phone at ratio ${size.scale}: ${menuBoxes} text boxes on the menu and ${raceBoxes} in the race, ` +
      `none cut or overlapping; PLAY read "${words ? words.play : "(no tesseract)"}" at x ${middle.toFixed(0)}; ` +
      `turned to ${turned.width}x${turned.height} the race went on (${after.state})`);
    await context.close();
  }
}

// Safari on an iPhone, as far as Chromium can stand in for it: its user agent, no navigator.vibrate, and
// the audio session of Safari 17 (which Chromium lacks); the page's audio context is watched, its
// "interrupted" state (a phone call) made up, and the storage's persist() counted.
const iPhoneAgent = "Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) AppleWebKit/605.1.15 " +
  "(KHTML, like Gecko) Version/17.5 Mobile/15E148 Safari/604.1";
async function checkIPhone(browser, origin, problems) {
  const context = await browser.newContext({ viewport: { width: phone.width, height: phone.height },
    deviceScaleFactor: phone.scale, isMobile: true, hasTouch: true, userAgent: iPhoneAgent });
  await context.addInitScript(() => {
    delete Navigator.prototype.vibrate;
    navigator.audioSession = { type: "auto" };
    const seen = (window.hopSeen = { started: [], persist: 0 });
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...args) {
      seen.started.push({ frames: this.buffer ? this.buffer.length : 0, during: window.event ? window.event.type : null });
      return start.apply(this, args);
    };
    if (navigator.storage && navigator.storage.persist) {
      const persist = navigator.storage.persist.bind(navigator.storage);
      navigator.storage.persist = () => { seen.persist += 1; return persist(); };
    }
  });
  const page = await context.newPage();
  watch(page, problems);
  await page.goto(`${origin}index.html?seed=6&scale=${fixedRatio}`);
  await waitFor(page, "the menu on an iPhone", inMenu, 60);

  // No BUZZ switch where nothing vibrates; the others share the row's middle.
  const buzz = await query(page, "button:SwitchBUZZ");
  const sound = await query(page, "button:SwitchSOUND"), motion = await query(page, "button:SwitchMOTION");
  const last = await query(page, "button:SwitchGHOST"); // the row's right end
  if (buzz) problems.push("an iPhone's menu offers the BUZZ switch");
  if (!sound || !motion || !last) problems.push("an iPhone's menu lacks the SOUND, MOTION or GHOST switch");
  else if (Math.abs((sound.x + last.x + last.width) / 2 - phone.width / 2) > 2)
    problems.push(`the switches are not in the middle: ${JSON.stringify([sound, last])}`);
  const session = await page.evaluate(() => navigator.audioSession.type);
  if (session !== "playback") problems.push(`the audio session is "${session}", not "playback"`);

  // The home-screen hint, on screen whole; a tap takes it away (and is the first touch's end).
  const hint = await page.waitForFunction(() => {
    const e = document.getElementById("home-hint");
    if (!e) return null;
    const r = e.getBoundingClientRect();
    return { text: e.textContent, x: r.left, y: r.top, width: r.width, height: r.height };
  }, null, { timeout: 10000 }).then((h) => h.jsonValue(), () => null);
  if (!hint) problems.push("no \"Add to Home Screen\" hint on an iPhone's Safari");
  else {
    if (!/Add to Home Screen/.test(hint.text)) problems.push(`the home-screen hint reads "${hint.text}"`);
    if (hint.x < 0 || hint.y < 0 || hint.x + hint.width > phone.width || hint.y + hint.height > phone.height)
      problems.push(`the home-screen hint is cut: ${JSON.stringify(hint)}`);
    await shoot(page, "iphone-menu");
    await page.touchscreen.tap(hint.x + hint.width / 2, hint.y + hint.height / 2);
    if (await page.evaluate(() => !!document.getElementById("home-hint"))) problems.push("a tap left the hint up");
  }
  // The audio context is made a moment after the menu: the first touch after it plays the silent sample.
  await page.waitForFunction(() => typeof AL !== "undefined" && AL.currentCtx, null, { timeout: 20000 })
    .catch(() => problems.push("no audio context on an iPhone"));
  await page.touchscreen.tap(phone.width * 0.1, phone.height * 0.5);
  await page.touchscreen.tap(phone.width * 0.1, phone.height * 0.5);
  const silent = await page.evaluate(() => window.hopSeen.started.filter((s) => s.frames === 1));
  if (silent.length !== 1 || silent[0].during !== "touchend")
    problems.push(`not one silent sound started inside a touch's end: ${JSON.stringify(silent)}`);

  // "interrupted" (a call took the sound): resumed when the page comes back, and by a tap.
  await page.evaluate(() => {
    const audio = AL.currentCtx.audioCtx;
    const real = Object.getOwnPropertyDescriptor(BaseAudioContext.prototype, "state").get;
    const fake = (window.hopFake = { state: null, resumes: 0 });
    Object.defineProperty(audio, "state", { configurable: true, get() { return fake.state || real.call(this); } });
    const resume = audio.resume.bind(audio);
    audio.resume = () => { fake.resumes += 1; fake.state = null; return resume(); };
  });
  const interrupted = [];
  for (const [how, act] of [["the page coming back", () => page.evaluate(() => dispatchEvent(new Event("pageshow")))],
    ["a tap", () => page.touchscreen.tap(phone.width * 0.1, phone.height * 0.5)]]) {
    await page.evaluate(() => { window.hopFake.state = "interrupted"; });
    const held = await query(page, "audio");
    await act();
    const state = await page.waitForFunction(() => window.Module.hopQuery("audio") === "running", null,
      { timeout: 5000 }).then(() => "running", () => query(page, "audio"));
    interrupted.push(`${held} -> ${state} after ${how}`);
    if (held !== "interrupted" || state !== "running") problems.push(`audio ${held} stayed ${state} after ${how}`);
  }

  // Persistent storage asked once there is a profile, and not again on the next visit; no hint again.
  const profile = await page.evaluate((key) => !!JSON.parse(localStorage.getItem(key) || "{}").PLAYER, settingsKey);
  const asked = await page.waitForFunction(() => window.hopSeen.persist > 0, null, { timeout: 10000 })
    .then(() => page.evaluate(() => window.hopSeen.persist), () => 0);
  if (!profile || asked !== 1) problems.push(`storage persistence asked ${asked} times (profile: ${profile})`);
  await page.reload();
  await waitFor(page, "the menu on an iPhone's second visit", inMenu, 60);
  await page.waitForTimeout(1000);
  const again = await page.evaluate(() => ({ persist: window.hopSeen.persist, hint: !!document.getElementById("home-hint") }));
  if (again.persist !== 0) problems.push(`storage persistence asked again on the next visit (${again.persist})`);
  if (again.hint) problems.push("the home-screen hint came again on the next visit");
  say(`an iPhone: no BUZZ switch, audio session "${session}", hint "${hint && hint.text}", silent sound ` +
    `${JSON.stringify(silent)}, ${interrupted.join(", ")}, persistence asked ${asked} (then ${again.persist})`);
  await context.close();
}

// The page speaks the browser's language (a Russian phone here): the menu's words from the game's
// Russian file, drawn in the game's font (its Cyrillic read back by OCR where tesseract has it); the
// language button goes on to the next language, English, kept across a reload.
async function checkLanguage(browser, origin, problems) {
  const context = await browser.newContext({ viewport: { width: phone.width, height: phone.height },
    deviceScaleFactor: phone.scale, isMobile: true, hasTouch: true, locale: "ru-RU" });
  const page = await context.newPage();
  watch(page, problems);
  await page.goto(`${origin}index.html?seed=5&scale=${fixedRatio}`);
  await waitFor(page, "the menu in Russian", inMenu, 60);
  const caption = async (name) => {
    const screen = await query(page, "screen");
    const e = screen.elements.find((x) => x.kind === "text" && x.path.includes(`${name}/`));
    return e ? e.text : null;
  };
  const play = await caption("ButtonPlay"), language = await caption("ButtonLanguage");
  const button = await query(page, "button:ButtonPlay");
  await setHidden(page, true);
  await page.waitForTimeout(100);
  await shoot(page, "menu-ru");
  const russianOcr = spawnSync("sh", ["-c", "tesseract --list-langs 2>/dev/null | grep -qx rus"]).status === 0;
  let read = "(no Russian OCR)";
  if (russianOcr && button) {
    const file = path.join(build, "browser-test-menu-ru-play.png");
    await page.screenshot({ path: file, clip: { x: button.x + button.width * 0.12, y: button.y + button.height * 0.2,
      width: button.width * 0.76, height: button.height * 0.6 } });
    read = spawnSync("tesseract", [file, "stdout", "--psm", "7", "-l", "rus"], { encoding: "utf8" }).stdout.trim();
    if (read !== "ИГРАТЬ") problems.push(`the Russian Play button reads "${read}" by OCR`);
  }
  await setHidden(page, false);
  if (play !== "ИГРАТЬ" || language !== "РУССКИЙ")
    problems.push(`a Russian phone's menu says "${play}" and "${language}", not ИГРАТЬ and РУССКИЙ`);
  const next = await query(page, "button:ButtonLanguage");
  await page.touchscreen.tap(next.x + next.width / 2, next.y + next.height / 2);
  await page.waitForTimeout(300);
  const after = await caption("ButtonPlay");
  await page.reload();
  await waitFor(page, "the menu after a reload (language)", inMenu, 60);
  const kept = await caption("ButtonPlay");
  say(`a Russian phone: Play says "${play}" (OCR "${read}"), the language button "${language}"; after a tap ` +
    `"${after}", after a reload "${kept}"`);
  if (after !== "PLAY" || kept !== "PLAY")
    problems.push(`the language button went to "${after}" and a reload to "${kept}", not PLAY`);
  await context.close();
}

// A player who asked the device for less motion (prefers-reduced-motion) gets the game's motion switch
// off: no speed lines, no confetti; the menu's MOTION switch turns it on again, and it is kept.
async function checkReducedMotion(browser, origin, problems) {
  const context = await browser.newContext({ viewport: { width: phone.width, height: phone.height },
    deviceScaleFactor: phone.scale, isMobile: true, hasTouch: true, reducedMotion: "reduce" });
  const page = await context.newPage();
  watch(page, problems);
  await page.goto(`${origin}index.html?seed=9&scale=${fixedRatio}`);
  await waitFor(page, "the menu with reduced motion", inMenu, 60);
  const before = (await query(page, "switches")).motion;
  const button = await query(page, "button:SwitchMOTION");
  if (!button) problems.push("no MOTION switch on the menu");
  else await page.touchscreen.tap(button.x + button.width / 2, button.y + button.height / 2);
  await page.waitForTimeout(300);
  const after = (await query(page, "switches")).motion;
  await page.reload();
  await waitFor(page, "the menu after a reload with reduced motion", inMenu, 60);
  const kept = (await query(page, "switches")).motion;
  say(`reduced motion asked: motion ${before}, after a tap on MOTION ${after}, after a reload ${kept}`);
  if (before !== false || after !== true || kept !== true)
    problems.push(`with reduced motion asked the motion switch went ${before} -> ${after} -> ${kept}`);
  await context.close();
}

// What the page's WebGL holds in textures and renderbuffers, counted as the page makes and deletes them
// (bytes per texel from the format; mipmaps and the canvas's own buffer left out): window.hopGpuBytes().
function countGpuMemory() {
  const bytesPer = (format, type) => {
    const gl = WebGL2RenderingContext;
    if (type === gl.FLOAT) return 16;
    if (type === gl.HALF_FLOAT) return 8;
    if (format === gl.RED || format === gl.ALPHA || format === gl.LUMINANCE || format === gl.R8) return 1;
    if (format === gl.DEPTH_COMPONENT || format === gl.DEPTH_COMPONENT24 || format === gl.DEPTH24_STENCIL8 ||
        format === gl.DEPTH_STENCIL) return 4;
    return 4;
  };
  const sizes = new Map();  // texture or renderbuffer -> bytes
  const bound = new WeakMap();  // context -> { unit, textures: Map(unit:target -> texture), renderbuffer }
  const state = (gl) => {
    if (!bound.has(gl)) bound.set(gl, { unit: 0, textures: new Map(), renderbuffer: null });
    return bound.get(gl);
  };
  const P = WebGL2RenderingContext.prototype;
  const wrap = (name, after) => {
    const original = P[name];
    P[name] = function (...args) {
      const result = original.apply(this, args);
      after(this, args);
      return result;
    };
  };
  wrap("activeTexture", (gl, [unit]) => { state(gl).unit = unit; });
  wrap("bindTexture", (gl, [target, texture]) => { state(gl).textures.set(`${state(gl).unit}:${target}`, texture); });
  wrap("bindRenderbuffer", (gl, [, buffer]) => { state(gl).renderbuffer = buffer; });
  const texture = (gl, target) => state(gl).textures.get(`${state(gl).unit}:${target}`);
  wrap("texImage2D", (gl, args) => {
    if (args[1] !== 0) return;  // mip levels above the base
    const [target, , internal] = args;
    const source = args.length === 6 ? args[5] : null;
    const width = source ? source.width : args[3], height = source ? source.height : args[4];
    const format = source ? args[3] : args[6], type = source ? args[4] : args[7];
    const t = texture(gl, target === gl.TEXTURE_2D ? target : gl.TEXTURE_CUBE_MAP);
    if (t) sizes.set(t, (target === gl.TEXTURE_2D ? 0 : sizes.get(t) || 0) + width * height * bytesPer(internal || format, type));
  });
  wrap("texStorage2D", (gl, [target, levels, internal, width, height]) => {
    const t = texture(gl, target);
    if (t) sizes.set(t, width * height * bytesPer(internal) * (target === gl.TEXTURE_CUBE_MAP ? 6 : 1));
  });
  wrap("deleteTexture", (gl, [t]) => sizes.delete(t));
  const storage = (gl, [, internal, width, height], samples = 1) => {
    const r = state(gl).renderbuffer;
    if (r) sizes.set(r, width * height * bytesPer(internal) * samples);
  };
  wrap("renderbufferStorage", (gl, args) => storage(gl, args));
  wrap("renderbufferStorageMultisample", (gl, [target, samples, ...rest]) => storage(gl, [target, ...rest], Math.max(1, samples)));
  wrap("deleteRenderbuffer", (gl, [r]) => sizes.delete(r));
  window.hopGpuBytes = () => {
    let textures = 0, renderbuffers = 0;
    for (const [object, bytes] of sizes) {
      if (object instanceof WebGLTexture) textures += bytes;
      else renderbuffers += bytes;
    }
    return { textures, renderbuffers };
  };
}

// A slow phone: Chromium's CPU slowed 4 times (DevTools' CPU throttling) at pixel ratio 3, the menu's time
// from navigation and the race's frame rate with the render scale free to drop; then a first visit over
// a slow network (1.6 Mbit/s down, 150 ms round trip), the menu's time and the loading bar's steps; and
// the wasm heap and the textures the game holds. Times are judged only with HOP_WEB_JUDGE_TIMES=1; the
// memory always (at most 64 MB of heap and 48 MB of textures and renderbuffers).
async function checkSlowPhone(browser, origin, problems) {
  const mb = (bytes) => (bytes / (1024 * 1024)).toFixed(1);
  {
    const context = await newPhone(browser);
    await context.addInitScript(countGpuMemory);
    const page = await context.newPage();
    watch(page, problems);
    const cdp = await context.newCDPSession(page);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    const started = Date.now();
    await page.goto(`${origin}index.html?seed=6`);
    const menu = await waitFor(page, "the menu on a slow phone", inMenu, 120);
    const menuSeconds = menu.at / 1000;
    const play = await query(page, "button:ButtonPlay");
    await page.touchscreen.tap(play.x + play.width / 2, play.y + play.height / 2);
    await page.waitForFunction(() => window.Module.hopQuery("state") === "Game", null, { timeout: 60000 })
      .catch(() => problems.push("no race after a tap on Play on a slow phone"));
    await page.waitForTimeout(3000);
    const sample = () => page.evaluate(() => ({ frames: window.Module.hopFrames, at: performance.now(),
      ratio: window.Module.hopPixelRatio }));
    const from = await sample();
    await page.waitForTimeout(5000);
    const to = await sample();
    const fps = ((to.frames - from.frames) * 1000) / (to.at - from.at);
    const memory = await page.evaluate(() => ({ heap: typeof wasmMemory !== "undefined" ? wasmMemory.buffer.byteLength :
      HEAPU8.length, ...window.hopGpuBytes() }));
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
    await context.close();
    say(`slow phone (CPU 4x slower, ratio ${phone.scale}): menu at ${menuSeconds.toFixed(2)} s after navigation ` +
      `(${((Date.now() - started) / 1000).toFixed(1)} s by the test's clock); race ${fps.toFixed(1)} frames per ` +
      `second over 5 s at render ratio ${from.ratio.toFixed(2)} -> ${to.ratio.toFixed(2)}`);
    say(`memory in the race: wasm heap ${mb(memory.heap)} MB; textures ${mb(memory.textures)} MB, renderbuffers ` +
      `${mb(memory.renderbuffers)} MB`);
    if (!(fps >= 30)) timeGoal(problems, `the race ran at ${fps.toFixed(1)} frames per second on a slow phone (at least 30)`);
    if (!(menuSeconds <= 5)) timeGoal(problems, `the menu came ${menuSeconds.toFixed(2)} s after navigation on a slow phone (at most 5)`);
    if (memory.heap > 64 * 1024 * 1024) problems.push(`the wasm heap is ${mb(memory.heap)} MB (at most 64)`);
    if (memory.textures + memory.renderbuffers > 48 * 1024 * 1024)
      problems.push(`textures and renderbuffers hold ${mb(memory.textures + memory.renderbuffers)} MB (at most 48)`);
  }
  {
    // A first visit: a fresh context has no cache and no service worker.
    const context = await newPhone(browser);
    const page = await context.newPage();
    watch(page, problems);
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 150,
      downloadThroughput: (1.6e6 / 8), uploadThroughput: (0.75e6 / 8) });
    await page.addInitScript(() => {
      window.hopBar = [];
      addEventListener("hop:loading", (e) => window.hopBar.push([Math.round(performance.now()), e.detail.progress]));
    });
    await page.goto(`${origin}index.html?seed=6`, { timeout: 120000 });
    const menu = await waitFor(page, "the menu on a first visit over a slow network", inMenu, 120);
    const bar = await page.evaluate(() => window.hopBar);
    await context.close();
    const steps = new Set(bar.map(([, p]) => p)).size;
    say(`first visit at 1.6 Mbit/s, 150 ms: menu at ${(menu.at / 1000).toFixed(2)} s after navigation; the loading ` +
      `bar moved in ${steps} steps (${bar.filter((_, i) => i % 10 === 0).map(([t, p]) => `${p} at ${t} ms`).join(", ")})`);
    if (steps < 5) problems.push(`over a slow network the loading bar moved in only ${steps} steps`);
    if (!(menu.at <= 9000)) timeGoal(problems, `over a slow network the menu came ${(menu.at / 1000).toFixed(2)} s after navigation (at most 9)`);
  }
}

// The host page a portal would put the game in: README's example (section "A portal's frame"), run as
// written but for the game's address; it logs each event it hears as "game: {json}".
function hostPageFromReadme() {
  const readme = readFileSync(path.join(repo, "README.md"), "utf8");
  const section = readme.slice(readme.indexOf("### A portal's frame"));
  const example = /```html\n([\s\S]*?)```/.exec(section);
  if (!example) fail("README has no example host page under \"A portal's frame\"");
  return example[1].replace(/src="[^"]*"/, `src="index.html?seed=8&scale=${fixedRatio}"`);
}

async function checkHostPage(browser, origin, problems) {
  const context = await newPhone(browser);
  await context.route(`${origin}host.html`, (route) =>
    route.fulfill({ contentType: "text/html", body: hostPageFromReadme() }));
  // The host's own site would have an icon.
  await context.route(`${origin}favicon.ico`, (route) => route.fulfill({ status: 204 }));
  const page = await context.newPage();
  watch(page, problems);
  const heard = [];
  page.on("console", (message) => {
    const text = message.text();
    if (text.startsWith("game: ")) heard.push(JSON.parse(text.slice(6)));
  });
  const hears = async (type, what, after = 0) => {
    const until = Date.now() + 60000;
    while (Date.now() < until) {
      const found = heard.findIndex((e, i) => i >= after && e.type === type);
      if (found >= 0) return found;
      await page.waitForTimeout(25);
    }
    problems.push(`the host page never heard ${type} (${what}); it heard ${JSON.stringify(heard)}`);
    return -1;
  };
  await page.goto(`${origin}host.html`);
  const ready = await hears("hop:ready", "the menu up");
  const frame = page.frames().find((f) => f.url().includes("index.html"));
  if (!frame || ready < 0) {
    await context.close();
    return;
  }
  const progress = heard.filter((e) => e.type === "hop:loading").map((e) => e.progress);
  if (progress.length < 2 || progress[0] !== 0 || progress[progress.length - 1] !== 1 ||
      progress.some((p, i) => i > 0 && p < progress[i - 1]))
    problems.push(`hop:loading did not rise from 0 to 1: ${JSON.stringify(progress)}`);
  if (heard.findIndex((e) => e.type === "hop:loading" && e.progress === 1) > ready)
    problems.push("hop:ready came before the download was done");

  // Mute: the game's whole sound silent, and back.
  const gain = () => frame.evaluate(() => typeof AL !== "undefined" && AL.currentCtx ? AL.currentCtx.gain.gain.value : null);
  await frame.waitForFunction(() => typeof AL !== "undefined" && AL.currentCtx, null, { timeout: 20000 }).catch(() => {});
  await page.evaluate(() => tell("hop:mute", { muted: true }));
  const muted = await frame.waitForFunction(() => AL.currentCtx.gain.gain.value === 0, null, { timeout: 5000 })
    .then(() => 0, gain);
  await page.evaluate(() => tell("hop:mute", { muted: false }));
  const unmuted = await frame.waitForFunction(() => AL.currentCtx.gain.gain.value === 1, null, { timeout: 5000 })
    .then(() => 1, gain);
  if (muted !== 0 || unmuted !== 1) problems.push(`hop:mute set the game's gain to ${muted}, unmute to ${unmuted}`);

  // Pause: no game time passes until resume; the host hears both.
  await page.evaluate(() => tell("hop:pause"));
  const paused = await hears("hop:paused", "after hop:pause", ready);
  const t0 = await query(frame, "time");
  await page.waitForTimeout(500);
  const t1 = await query(frame, "time");
  const held = (await query(frame, "paused")) && t1 === t0;
  await page.evaluate(() => tell("hop:resume"));
  const resumed = await hears("hop:resumed", "after hop:resume", Math.max(paused, 0));
  await frame.waitForFunction((t) => window.Module.hopQuery("time") > t, t1, { timeout: 20000 }).catch(() => {});
  if (!held) problems.push(`hop:pause did not hold the game (time ${t0} -> ${t1})`);
  if (await query(frame, "paused")) problems.push("the game stayed paused after hop:resume");
  // The same asked by an event on the game's own window (a host script inside the page).
  const own = await frame.evaluate(() => {
    const events = [];
    addEventListener("hop:paused", () => events.push("paused"));
    dispatchEvent(new CustomEvent("hop:pause"));
    window.Module.hopQuery("frames");
    return events;
  });
  await frame.waitForFunction(() => window.Module.hopQuery("paused"), null, { timeout: 5000 })
    .catch(() => problems.push("a hop:pause event on the game's window did not pause it"));
  await frame.evaluate(() => dispatchEvent(new CustomEvent("hop:resume")));
  await frame.waitForFunction(() => !window.Module.hopQuery("paused"), null, { timeout: 5000 })
    .catch(() => problems.push("a hop:resume event on the game's window did not resume it"));

  // A race: gameplay-start at its start; a fall loses it: gameplay-stop, then race-end with no place.
  const play = await query(frame, "button:ButtonPlay");
  await page.touchscreen.tap(play.x + play.width / 2, play.y + play.height / 2);
  const start = await hears("hop:gameplay-start", "after a tap on Play", Math.max(resumed, 0));
  await frame.waitForFunction(() => window.Module.hopQuery("state") === "Game", null, { timeout: 20000 }).catch(() => {});
  // The host's pause in a race is the player's pause: the race holds with the pause overlay for reason
  // "host", and the host's resume carries it on.
  await frame.waitForFunction(() => window.Module.hopQuery("pause").canPause, null, { timeout: 20000 }).catch(() => {});
  const beforeRacePause = heard.length;
  await page.evaluate(() => tell("hop:pause"));
  await hears("hop:paused", "hop:pause in a race", beforeRacePause);
  await frame.waitForFunction(() => window.Module.hopQuery("paused"), null, { timeout: 5000 }).catch(() => {});
  const racePause = await query(frame, "pause");
  await page.evaluate(() => tell("hop:resume"));
  await hears("hop:resumed", "hop:resume in a race", beforeRacePause);
  await frame.waitForFunction(() => !window.Module.hopQuery("pause").paused, null, { timeout: 5000 }).catch(() => {});
  const raceResumed = await query(frame, "pause");
  if (!racePause.paused || racePause.reason !== "host" || raceResumed.paused)
    problems.push(`hop:pause in a race gave ${JSON.stringify(racePause)}, hop:resume ${JSON.stringify(raceResumed)}`);
  const drop = await query(frame, "drop:0");
  const stop = await hears("hop:gameplay-stop", "after the fall", Math.max(start, 0));
  const end = await hears("hop:race-end", "after the fall", Math.max(stop, 0));
  const result = end >= 0 ? heard[end] : null;
  if (result && drop.state === "Game" && (result.finished !== false || result.place !== null))
    problems.push(`a race lost by a fall ended as ${JSON.stringify(result)}`);
  await shoot(page, "host");
  say(`a host page heard: ${heard.map((e) => e.type.slice(4) + (e.type === "hop:loading" ? "" :
    Object.keys(e).length > 1 ? JSON.stringify({ ...e, type: undefined }) : "")).filter((t) => t !== "loading")
    .join(", ")}; loading ${progress.length} steps from ${progress[0]} to ${progress[progress.length - 1]}; ` +
    `muted gain ${muted}, then ${unmuted}; paused held game time at ${t0}; in a race hop:pause paused it for ` +
    `"${racePause.reason}" and hop:resume carried it on`);
  await context.close();
}

// A link made by the native game opens the same race in a fresh profile (a new browser context).
async function checkChallenge(browser, origin, problems) {
  const native = path.resolve(process.env.HOP_NATIVE || path.join(repo, "build", "release", "hoprace"));
  if (!existsSync(native)) {
    problems.push(`no native game at ${native} to make a challenge link (set HOP_NATIVE)`);
    return;
  }
  const pageAddress = `${origin}index.html?scale=${fixedRatio}`;
  const data = mkdtempSync(path.join(os.tmpdir(), "hoprace-native-"));
  const run = spawnSync(native, ["--headless", "--autoplay", "--races", "1", "--seed", "5", "--name", "Kit",
    "--challenge-page", pageAddress, "--data-dir", data, "--report", "-"], { encoding: "utf8", maxBuffer: 1 << 26 });
  rmSync(data, { recursive: true, force: true });
  if (run.status !== 0) return problems.push(`the native run failed (${run.status}): ${run.stderr.slice(-400)}`);
  const race = JSON.parse(run.stdout).races[0];
  const link = race.challenge_link;
  if (!link) return problems.push(`the native race (${race.outcome}) made no challenge link`);
  say(`a native race of ${race.seconds.toFixed(1)} s on ${race.course} made a link of ${link.length} characters`);

  const context = await newPhone(browser);
  const page = await context.newPage();
  watch(page, problems);
  await page.goto(link);
  await waitFor(page, "the menu from a challenge link", inMenu, 90);
  const invited = await query(page, "challenge");
  if (invited.pending !== "Kit" || !/Kit challenges you/.test(invited.notice || ""))
    problems.push(`the menu does not invite to Kit's challenge: ${JSON.stringify(invited)}`);
  const play = await query(page, "button:ButtonPlay");
  await page.touchscreen.tap(play.x + play.width / 2, play.y + play.height / 2);
  await page.waitForFunction(() => window.Module.hopQuery("state") === "Game", null, { timeout: 60000 })
    .catch(() => fail("no challenge race after the tap on Play"));
  const racing = await query(page, "challenge");
  say(`the challenge race started: ${JSON.stringify(racing)}`);
  if (racing.racing !== "Kit" || racing.course !== race.course)
    problems.push(`the race is not Kit's challenge on ${race.course}: ${JSON.stringify(racing)}`);
  await shoot(page, "challenge");

  // A damaged link opens the menu and says so.
  const damaged = await context.newPage();
  watch(damaged, problems);
  await damaged.goto(`${pageAddress}&damaged=1#race=AQAA`);
  await waitFor(damaged, "the menu from a damaged link", inMenu, 90);
  const told = await query(damaged, "challenge");
  say(`a damaged link: ${JSON.stringify(told)}`);
  if (told.pending !== null || told.notice !== "This challenge link is damaged")
    problems.push(`a damaged link is not told: ${JSON.stringify(told)}`);
  await context.close();
}

async function main() {
  let server = await serve(folder);
  const { browser, skip } = await launch();
  if (!browser) {
    say(`SKIPPED: ${skip}`);
    await stop(server);
    return;
  }
  const problems = [];
  // HOP_WEB_ONLY=orientations,iphone,... runs only those checks of a page of their own (a quick loop).
  const only = (process.env.HOP_WEB_ONLY || "").split(",").filter(Boolean);
  if (only.length) {
    const alone = { orientations: checkOrientations, iphone: checkIPhone, host: checkHostPage,
      motion: checkReducedMotion, language: checkLanguage, slow: checkSlowPhone, window: checkDesktopWindow };
    try {
      for (const name of only) {
        if (!alone[name]) fail(`HOP_WEB_ONLY: no check "${name}"; there are ${Object.keys(alone).join(", ")}`);
        await alone[name](browser, server.origin, problems);
      }
    } finally {
      await browser.close();
      await stop(server);
      rmSync(folder, { recursive: true, force: true });
    }
    if (problems.length) fail(problems.join("\n  "));
    say(`passed: ${only.join(", ")}`);
    return;
  }
  try {
    await checkServing(server.origin, problems);
    await checkStartUp(browser, server.origin, problems);
    await checkBackdrop(browser, server.origin, problems);
    await checkAdaptiveScale(browser, server.origin, problems);

    const context = await newPhone(browser);
    const page = await context.newPage();
    watch(page, problems);
    await page.goto(`${server.origin}index.html?seed=${process.env.HOP_SEED || 2}&scale=${fixedRatio}`);
    await page.waitForFunction(() => window.Module && window.Module.hopFrames > 0, null, { timeout: 60000 })
      .catch(() => fail("the game drew nothing within 60 s"));
    await shoot(page, "splash");
    await waitFor(page, "the menu", inMenu, 60);
    await shoot(page, "menu");
    // Informative: headless Chromium runs a page's audio without a gesture, whatever its autoplay
    // policy; that a gesture resumes held audio is checked with the sound switch.
    say(`audio before any gesture: ${await query(page, "audio")}`);
    const graphics = await page.evaluate(() => !!document.getElementById("canvas").getContext("webgl2"));
    if (!graphics) problems.push("the canvas has no WebGL 2 context");
    const encodings = await page.evaluate(() => performance.getEntriesByType("resource")
      .filter((e) => /hoprace\.(js|wasm)/.test(e.name))
      .map((e) => `${e.name.split("/").pop().split("?")[0]} ${e.transferSize}/${e.decodedBodySize} B`));
    say(`downloaded (transferred/decoded): ${encodings.join(", ")}`);

    await checkMenuWords(page, problems);
    await checkGestures(page, problems);
    await checkName(page, problems);
    await checkFocusRing(page, problems);
    const saved = await page.evaluate((key) => localStorage.getItem(key), settingsKey);
    const profile = saved && JSON.parse(saved).PLAYER;
    if (!profile) fail(`no profile "PLAYER" in localStorage["${settingsKey}"]: ${saved}`);
    await checkRace(page, context, problems);

    const errors = await query(page, "errors");
    if (errors.length) problems.push(`the game logged errors: ${errors.join(" | ")}`);

    // After a reload the profile is still there and the menu comes back.
    const kept = await page.evaluate((key) => JSON.parse(localStorage.getItem(key)).PLAYER, settingsKey);
    await page.reload();
    await waitFor(page, "the menu after a reload", inMenu, 60);
    const again = await page.evaluate((key) => JSON.parse(localStorage.getItem(key)).PLAYER, settingsKey);
    if (again !== kept) problems.push(`the profile changed across the reload: ${kept} -> ${again}`);
    else say("the profile survived a reload");
    await checkSoundSwitch(page, problems);
    await context.close();

    await checkOrientations(browser, server.origin, problems);
    await checkIPhone(browser, server.origin, problems);
    await checkReducedMotion(browser, server.origin, problems);
    await checkLanguage(browser, server.origin, problems);
    await checkSlowPhone(browser, server.origin, problems);
    await checkHostPage(browser, server.origin, problems);
    await checkChallenge(browser, server.origin, problems);
    await checkDesktopWindow(browser, server.origin, problems);
    server = await checkOffline(browser, server, problems);
  } finally {
    await browser.close();
    await stop(server);
    rmSync(folder, { recursive: true, force: true });
  }
  if (problems.length) fail(problems.join("\n  "));
  say("passed");
}

main().catch((error) => fail(error.stack || String(error)));
