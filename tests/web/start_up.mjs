// Measures the start-up of one or more browser builds in headless Chromium, as a phone at pixel ratio 3
// (a fresh context each visit, so nothing is cached): the time from navigation to the menu (the splash
// gone, Play on screen), the game's own start-up marks ("hop main", "hop scene 1-Game loaded", ...) and
// when the page's downloads ended. The builds take turns visit by visit, so a change in the machine's
// load falls on all of them alike; the medians are printed at the end.
//
//   node start_up.mjs [--runs N] BUILD...   e.g. ../../build/web /tmp/old/build/web
//
// A measurement, not a test: it judges nothing.
import { spawnSync } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serve, stop } from "./serve.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, "..", "..");
const args = process.argv.slice(2);
let runs = 5;
const builds = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === "--runs") runs = Number(args[++i]);
  else builds.push(path.resolve(args[i]));
}
if (!builds.length) builds.push(path.join(repo, "build", "web"));


// One visit: every figure in ms since navigation.
async function visit(browser, origin) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
    hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await page.goto(`${origin}index.html?seed=2`);
  // Polled inside the page, on every animation frame, so the figure is not the poll's own delay.
  const menu = await page.evaluate(() => new Promise((resolve) => {
    const look = () => {
      const m = window.Module;
      if (m && m.hopQuery && m.hopQuery("state") === "Menu" && !m.hopQuery("scenes").includes("0-Splash") &&
          m.hopQuery("button:ButtonPlay") !== null)
        resolve(performance.now());
      else requestAnimationFrame(look);
    };
    look();
  }));
  const figures = await page.evaluate(() => {
    const out = {};
    for (const m of performance.getEntriesByType("mark")) if (m.name.startsWith("hop ")) out[m.name.slice(4)] = m.startTime;
    for (const r of performance.getEntriesByType("resource")) {
      const name = new URL(r.name).pathname.split("/").pop();
      if (/\.(js|wasm|data)$/.test(name)) out[`${name} downloaded`] = r.responseEnd;
    }
    return out;
  });
  await context.close();
  figures.menu = menu;
  return figures;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

const executablePath = spawnSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).stdout.trim();
const browser = await chromium.launch({ executablePath, headless: true,
  args: ["--enable-unsafe-swiftshader", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync"] });
const servers = await Promise.all(builds.map(serve));
const seen = builds.map(() => []);
try {
  for (let run = 0; run < runs; ++run)
    for (let b = 0; b < builds.length; ++b) {
      const figures = await visit(browser, servers[b].origin);
      seen[b].push(figures);
      console.log(`${builds[b]} visit ${run + 1}: menu ${figures.menu.toFixed(0)} ms; ` +
        Object.entries(figures).filter(([k]) => k !== "menu").sort((x, y) => x[1] - y[1])
          .map(([k, v]) => `${k} ${v.toFixed(0)}`).join(", "));
    }
} finally {
  await Promise.all(servers.map(stop));
  await browser.close();
}
for (let b = 0; b < builds.length; ++b) {
  const names = [...new Set(seen[b].flatMap((f) => Object.keys(f)))];
  const medians = names.map((n) => [n, median(seen[b].map((f) => f[n]).filter((v) => v !== undefined))])
    .sort((x, y) => x[1] - y[1]);
  console.log(`${builds[b]} medians over ${seen[b].length} visits: ` +
    medians.map(([n, v]) => `${n} ${v.toFixed(0)}`).join(", "));
}
