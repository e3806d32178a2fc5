// Measures the race frame rate of one or more browser builds in headless Chromium (software WebGL), as a
// phone of the given device pixel ratios: each build is served, Play is tapped (with --hold a finger is
// then held down so the racer hops along; without, the opponents race off while it waits), the render
// scale gets 3 s to settle and the frames of the next 5 s are counted.
//
//   node race_fps.mjs [--ratios 1,3] [--runs N] [--hold] [--count] [--init SCRIPT.js] BUILD...   e.g. ../../build/web /tmp/b/build/web
//
// A measurement, not a test: it prints frames per second and the pixel ratio the canvas drew at. With
// --count it also prints the WebGL draw calls and triangles per frame over the counted frames (each
// draw call is wrapped on the page, which costs a little time itself).
import { spawnSync } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serve, stop } from "./serve.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, "..", "..");
const args = process.argv.slice(2);
let ratios = [1, 3], runs = 1, hold = false, count = false;
const inits = [];  // scripts run on the page before its own (experiments: a context attribute, a pass off)
const builds = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === "--ratios") ratios = args[++i].split(",").map(Number);
  else if (args[i] === "--runs") runs = Number(args[++i]);
  else if (args[i] === "--hold") hold = true;
  else if (args[i] === "--count") count = true;
  else if (args[i] === "--init") inits.push(path.resolve(args[++i]));
  else builds.push(path.resolve(args[i]));
}
if (!builds.length) builds.push(path.join(repo, "build", "web"));


async function measure(browser, origin, scale) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: scale,
    hasTouch: true, isMobile: true });
  const page = await context.newPage();
  for (const init of inits) await page.addInitScript({ path: init });
  if (count)
    await page.addInitScript(() => {
      // Every draw call of a WebGL 2 context, and the triangles it asks for.
      const tally = (window.hopDraws = { calls: 0, triangles: 0 });
      const proto = WebGL2RenderingContext.prototype;
      const TRIANGLES = 4;
      const wrap = (name, triangles) => {
        const original = proto[name];
        proto[name] = function (...a) {
          tally.calls += 1;
          if (a[0] === TRIANGLES) tally.triangles += triangles(a);
          return original.apply(this, a);
        };
      };
      wrap("drawArrays", (a) => a[2] / 3);
      wrap("drawElements", (a) => a[1] / 3);
      wrap("drawArraysInstanced", (a) => (a[2] / 3) * a[3]);
      wrap("drawElementsInstanced", (a) => (a[1] / 3) * a[4]);
      wrap("drawRangeElements", (a) => a[3] / 3);
    });
  await page.goto(`${origin}index.html?seed=2`);
  const query = (t) => page.evaluate((q) => window.Module.hopQuery(q), t);
  await page.waitForFunction(() => window.Module && window.Module.hopQuery &&
    window.Module.hopQuery("state") === "Menu" && !window.Module.hopQuery("scenes").includes("0-Splash") &&
    window.Module.hopQuery("button:ButtonPlay") !== null, null, { timeout: 60000 });
  const play = await query("button:ButtonPlay");
  await page.touchscreen.tap(play.x + play.width / 2, play.y + play.height / 2);
  await page.waitForFunction(() => window.Module.hopQuery("state") === "Game", null, { timeout: 20000 });
  const cdp = await context.newCDPSession(page);
  if (hold)
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: 195, y: 633, id: 1 }] });
  await page.waitForTimeout(3000);
  const frames = () => page.evaluate(() => ({ frames: window.Module.hopFrames, at: performance.now(),
    ratio: window.Module.hopPixelRatio, state: window.Module.hopQuery("state"),
    calls: window.hopDraws ? window.hopDraws.calls : 0, triangles: window.hopDraws ? window.hopDraws.triangles : 0 }));
  const from = await frames();
  await page.waitForTimeout(5000);
  const to = await frames();
  if (hold) await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await context.close();
  const frameCount = Math.max(1, to.frames - from.frames);
  return { fps: ((to.frames - from.frames) * 1000) / (to.at - from.at), from: from.ratio, to: to.ratio,
    state: to.state, calls: (to.calls - from.calls) / frameCount,
    triangles: (to.triangles - from.triangles) / frameCount };
}

const executablePath = spawnSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).stdout.trim();
const browser = await chromium.launch({ executablePath, headless: true,
  args: ["--enable-unsafe-swiftshader", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync"] });
try {
  for (let run = 0; run < runs; ++run)
    for (const scale of ratios)
      for (const build of builds) {
        const server = await serve(build);
        try {
          const m = await measure(browser, server.origin, scale);
          console.log(`${build}  device pixel ratio ${scale}: ${m.fps.toFixed(1)} fps, drawn at ratio ` +
            `${m.from.toFixed(2)} -> ${m.to.toFixed(2)} (state ${m.state})` +
            (count ? `, ${m.calls.toFixed(1)} draw calls and ${Math.round(m.triangles)} triangles a frame` : ""));
        } finally {
          await stop(server);
        }
      }
} finally {
  await browser.close();
}
