// Plays the browser build in Chromium as a phone would: a touch screen and a phone viewport at device
// pixel ratio 3, served by scripts/serve (compressed copies, content types) from a copy of the build.
//
//   node browser_test.mjs BUILD_FOLDER
//
// What it checks, each step printing what it measured:
// - every file comes with its content type, brotli or gzip as the browser asks; the app manifest and
//   its icons are there;
// - start-up: the canvas shows a picture (not blank) within 0.5 s of navigation and the menu comes
//   within the splash's 1.7 s plus 0.5 s (best of three fresh visits, so a busy machine does not fail it);
// - the name field takes text typed on the phone's keyboard, accents included ("Zoë");
// - the phone's own gestures stay off the canvas (no scroll, zoom, selection or long-press menu);
// - a tap on Play starts a race that holds at least 30 frames per second at pixel ratio 3, and one
//   finger dragged sideways steers the racer both ways;
// - the page's audio runs after the first tap (browsers hold it until a gesture), is suspended while
//   the page is hidden and runs again once shown;
// - with the page hidden for 5 s, game time advances by less than 0.1 s, and goes on once shown;
// - after the WebGL context is lost and restored the race goes on drawing;
// - the profile survives a reload, and so does the menu's sound switch once turned off;
// - offline: after a first visit a reload without the network reaches the menu, and a changed build
//   is picked up on the next visit with the old build's cache gone;
// - a landscape phone viewport shows the "turn your phone" card whole, with the game paused behind it,
//   and turning back to portrait resumes the game.
// The time goals (start-up, frame rate) are printed on every run and judged only with
// HOP_WEB_JUDGE_TIMES=1.
// Screenshots go to BUILD_FOLDER/browser-test-*.png. Chromium is the one on PATH (Debian's package).
// When it cannot start at all the test says so and exits 0 (a skip); any other failure exits 1.
import { spawn, spawnSync } from "node:child_process";
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, "..", "..");
const build = path.resolve(process.argv[2] || path.join(repo, "build", "web"));
const settingsKey = "hoprace.settings";
// A phone in portrait: CSS pixels and device pixel ratio.
const phone = { width: 390, height: 844, scale: 3 };
const splashSeconds = 1.7;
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

function serve(port = 0) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [path.join(repo, "scripts", "serve"), "--port", String(port), folder],
      { stdio: ["ignore", "pipe", "inherit"] });
    let out = "";
    child.stdout.on("data", (data) => {
      out += data;
      const found = out.match(/at (http:\/\/127\.0\.0\.1:(\d+)\/)/);
      if (found) resolve({ child, origin: found[1], port: Number(found[2]) });
    });
    child.on("exit", (code) => reject(new Error(`scripts/serve ended (${code}): ${out}`)));
  });
}
function stop(server) {
  return new Promise((resolve) => {
    server.child.removeAllListeners("exit");
    server.child.on("exit", resolve);
    server.child.kill("SIGTERM");
  });
}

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

// Decodes an 8-bit RGB or RGBA PNG (what Chromium's screenshots are) into {width, height, channels, data}.
function decodePng(bytes) {
  let at = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at), type = bytes.toString("ascii", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error("only 8-bit, non-interlaced PNGs");
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error(`PNG colour type ${body[9]}`);
    } else if (type === "IDAT") idat.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, data = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? data[y * stride + x - channels] : 0;
      const b = y > 0 ? data[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? data[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      data[y * stride + x] = (v + predicted) & 0xff;
    }
  }
  return { width, height, channels, data };
}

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
// manifest names the game, its icons (192 and 512 px PNGs), portrait, full screen and a theme colour.
async function checkServing(origin, problems) {
  const expected = { "index.html": "text/html", "hoprace.js": "text/javascript", "hoprace.wasm": "application/wasm",
    "sw.js": "text/javascript", "manifest.webmanifest": "application/manifest+json", "icon-192.png": "image/png",
    "icon-512.png": "image/png" };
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
  if (manifest.name !== "Hop Race" || manifest.display !== "fullscreen" || manifest.orientation !== "portrait" ||
      !/^#[0-9a-f]{6}$/i.test(manifest.theme_color || ""))
    problems.push(`the app manifest lacks name, full screen, portrait or theme colour: ${JSON.stringify(manifest)}`);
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
    await context.close();
    say(`visit ${attempt}: first picture on the canvas after ${picture === null ? "never" : picture.toFixed(0) + " ms"}, ` +
      `menu after ${menu.at.toFixed(0)} ms`);
    if (picture !== null && (!best || picture + menu.at < best.picture + best.menu)) best = { picture, menu: menu.at };
    if (best && best.picture <= 500 && best.menu <= (splashSeconds + 0.5) * 1000) break;
  }
  if (!best) problems.push("the canvas never showed a picture");
  else {
    if (best.picture > 500) timeGoal(problems, `first picture after ${best.picture.toFixed(0)} ms (at most 500)`);
    if (best.menu > (splashSeconds + 0.5) * 1000) timeGoal(problems, `menu after ${best.menu.toFixed(0)} ms (at most 2200)`);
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

  // The frame rate of the race scene: the render scale gets 3 s to settle, then 5 s are counted.
  await page.waitForTimeout(3000);
  const frames = () => page.evaluate(() => ({ frames: window.Module.hopFrames, at: performance.now(),
    ratio: window.Module.hopPixelRatio, state: window.Module.hopQuery("state") }));
  const from = await frames();
  await page.waitForTimeout(5000);
  const to = await frames();
  const fps = ((to.frames - from.frames) * 1000) / (to.at - from.at);
  say(`race at device pixel ratio ${phone.scale}: ${fps.toFixed(1)} frames per second over 5 s, drawn at pixel ` +
    `ratio ${from.ratio.toFixed(2)} -> ${to.ratio.toFixed(2)} (state ${to.state})`);
  if (!(fps >= 30)) timeGoal(problems, `the race ran at ${fps.toFixed(1)} frames per second (at least 30)`);
  if (!(to.ratio >= 1 && to.ratio <= 2)) problems.push(`the canvas drew at pixel ratio ${to.ratio} (1 to 2)`);
  const canvas = await page.evaluate(() => ({ width: canvas.width, height: canvas.height }));
  if (canvas.width < phone.width || canvas.width > phone.width * 2)
    problems.push(`canvas is ${canvas.width}x${canvas.height} pixels, expected 1 to 2 pixels per CSS pixel`);
  await shoot(page, "race");
  await checkContextLoss(page, problems);
  await checkHidden(page, problems);
}

async function checkHidden(page, problems) {
  // Hiding and reading the game time in one step: the page's visibility handler pauses the game at once.
  const setHidden = (hidden) => page.evaluate((h) => {
    const time = window.Module.hopQuery("time");
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    document.dispatchEvent(new Event("visibilitychange"));
    return { time, after: window.Module.hopQuery("time"), paused: window.Module.hopQuery("paused") };
  }, hidden);
  const hide = await setHidden(true);
  await page.waitForTimeout(5000);
  const hiddenAudio = await query(page, "audio");
  const show = await setHidden(false);
  await page.waitForTimeout(1000);
  const after = await query(page, "time");
  const shownAudio = await query(page, "audio");
  say(`audio while hidden: ${hiddenAudio}; once shown: ${shownAudio}`);
  if (hiddenAudio !== "suspended") problems.push(`the page's audio was "${hiddenAudio}" while hidden, not suspended`);
  if (shownAudio !== "running") problems.push(`the page's audio was "${shownAudio}" once shown again, not running`);
  say(`hidden 5 s: game time ${hide.time.toFixed(3)} -> ${show.time.toFixed(3)} s (paused ${hide.paused}); ` +
    `1 s after showing: ${after.toFixed(2)} s`);
  if (!(show.time - hide.time < 0.1)) problems.push(`game time advanced ${(show.time - hide.time).toFixed(2)} s while hidden`);
  if (!hide.paused) problems.push("the engine did not report itself paused while hidden");
  if (show.paused) problems.push("the engine stayed paused once shown");
  if (!(after > show.time)) problems.push(`the game did not resume: game time ${show.time} -> ${after} in 1 s`);
}

// The menu's sound switch, tapped off, stays off across a reload (kept in the settings), then back on.
async function checkSoundSwitch(page, problems) {
  const tapSwitch = async () => {
    const button = await query(page, "button:SwitchSOUND");
    if (!button) return fail("no sound switch on the menu");
    await page.touchscreen.tap(button.x + button.width / 2, button.y + button.height / 2);
    await page.waitForTimeout(300);
    return (await query(page, "switches")).sound;
  };
  const before = (await query(page, "switches")).sound;
  const off = await tapSwitch();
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
    return (await cache.keys()).length >= 6;
  }, version, { timeout: 30000, polling: 200 }).catch(() => fail("the service worker did not cache the build"));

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
  const again = await serve(server.port);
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

async function checkLandscape(browser, origin, problems) {
  const landscape = { width: phone.height, height: phone.width, scale: phone.scale };
  const context = await newPhone(browser, landscape);
  const page = await context.newPage();
  watch(page, problems);
  await page.goto(`${origin}index.html?seed=4`);
  await page.waitForFunction(() => window.Module && window.Module.hopQuery && window.Module.hopQuery("paused"),
    null, { timeout: 30000 }).catch(() => problems.push("the game is not paused behind the landscape card"));
  await page.waitForTimeout(500);
  const card = await page.evaluate(() => {
    const turn = document.getElementById("turn");
    const box = turn.getBoundingClientRect();
    const parts = [...turn.querySelectorAll("*")].map((e) => e.getBoundingClientRect());
    const inside = [box, ...parts].every((r) => r.left >= 0 && r.top >= 0 && r.right <= innerWidth + 0.5 &&
      r.bottom <= innerHeight + 0.5);
    return { shown: getComputedStyle(turn).display !== "none", text: turn.innerText.replace(/\s+/g, " ").trim(), inside,
      box: { width: box.width, height: box.height } };
  });
  const picture = await shoot(page, "landscape");
  let read = "";
  const ocr = spawnSync("tesseract", [path.join(build, "browser-test-landscape.png"), "-"], { encoding: "utf8" });
  if (ocr.status === 0) read = ocr.stdout.replace(/\s+/g, " ").trim();
  say(`landscape ${landscape.width}x${landscape.height}: card ${JSON.stringify(card)}; read on screen: "${read}"`);
  if (!card.shown) problems.push("no card in a landscape phone viewport");
  if (!card.inside) problems.push("the landscape card is cut by the viewport");
  if (card.box.width < landscape.width - 1 || card.box.height < landscape.height - 1)
    problems.push(`the landscape card does not cover the screen: ${JSON.stringify(card.box)}`);
  if (ocr.status === 0 && !/turn your phone/i.test(read)) problems.push(`the card does not read "Turn your phone": "${read}"`);
  if (colourCount(picture) < 2) problems.push("the landscape screen is one colour");

  // Upright again: the card goes and the game comes to its menu.
  await page.setViewportSize({ width: phone.width, height: phone.height });
  await waitFor(page, "the menu after turning upright", inMenu, 60);
  const paused = await query(page, "paused");
  if (paused) problems.push("the game stayed paused after turning upright");
  say("turned upright: the card went and the menu came");
  await context.close();
}

async function main() {
  let server = await serve();
  const { browser, skip } = await launch();
  if (!browser) {
    say(`SKIPPED: ${skip}`);
    await stop(server);
    return;
  }
  const problems = [];
  try {
    await checkServing(server.origin, problems);
    await checkStartUp(browser, server.origin, problems);

    const context = await newPhone(browser);
    const page = await context.newPage();
    watch(page, problems);
    await page.goto(`${server.origin}index.html?seed=${process.env.HOP_SEED || 2}`);
    await page.waitForFunction(() => window.Module && window.Module.hopFrames > 0, null, { timeout: 60000 })
      .catch(() => fail("the game drew nothing within 60 s"));
    await shoot(page, "splash");
    await waitFor(page, "the menu", inMenu, 60);
    await shoot(page, "menu");
    // Informative: a browser that allows autoplay (headless ones may) runs the audio from the start.
    say(`audio before any gesture: ${await query(page, "audio")}`);
    const graphics = await page.evaluate(() => !!document.getElementById("canvas").getContext("webgl2"));
    if (!graphics) problems.push("the canvas has no WebGL 2 context");
    const encodings = await page.evaluate(() => performance.getEntriesByType("resource")
      .filter((e) => /hoprace\.(js|wasm)/.test(e.name))
      .map((e) => `${e.name.split("/").pop().split("?")[0]} ${e.transferSize}/${e.decodedBodySize} B`));
    say(`downloaded (transferred/decoded): ${encodings.join(", ")}`);

    await checkGestures(page, problems);
    await checkName(page, problems);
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

    await checkLandscape(browser, server.origin, problems);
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
