// The game's page in headless Chromium, driven over the DevTools protocol (Debian's node-ws):
// the splash's first frame is a picture, a level played by the autoplay pays what the desktop
// pays, the saved state is there after a reload, and a touch on START reaches the game.
//   node tools/web/page_test.js --url http://127.0.0.1:PORT/ --coins N --dump FILE --out DIR
//        [--figures]
// Exit 0 when every check passed, 1 when one failed, 77 when Chromium could not start.
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const WebSocket = require("ws");

const args = {};
for (let i = 2; i < process.argv.length; i++) {
  const a = process.argv[i];
  if (!a.startsWith("--")) continue;
  const next = process.argv[i + 1];
  if (next === undefined || next.startsWith("--")) args[a.slice(2)] = true;
  else { args[a.slice(2)] = next; i++; }
}
const base = args.url;
const outDir = args.out || ".";
fs.mkdirSync(outDir, { recursive: true });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function findChromium() {
  for (const p of ["/usr/bin/chromium", "/usr/bin/chromium-browser", "/usr/bin/google-chrome"]) {
    if (fs.existsSync(p)) return p;
  }
  return null;
}

// One page of the browser, with its console lines kept.
class Page {
  constructor(ws, sessionId) {
    this.ws = ws;
    this.sessionId = sessionId;
    this.console = [];
    this.waiters = [];
  }
  send(method, params = {}) { return this.ws.call(method, params, this.sessionId); }
  onEvent(msg) {
    if (msg.method === "Runtime.consoleAPICalled") {
      const text = msg.params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || "")).join(" ");
      this.console.push(text);
      if (process.env.FURROW_PAGE_TEST_VERBOSE) console.log("  [page] " + JSON.stringify(text));
    } else if (msg.method === "Runtime.exceptionThrown") {
      this.console.push("exception: " + JSON.stringify(msg.params.exceptionDetails.exception || msg.params.exceptionDetails.text));
    }
  }
  async evaluate(expression) {
    const r = await this.send("Runtime.evaluate", { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) throw new Error("page script failed: " + JSON.stringify(r.exceptionDetails));
    return r.result.value;
  }
  // Waits until a console line matches; returns the match.
  async waitForLine(regex, timeoutMs, from = 0) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      for (let i = from; i < this.console.length; i++) {
        const m = this.console[i].match(regex);
        if (m) return m;
      }
      const failed = this.console.find((l) => /furrow page: (aborted|error)|^exception:|Aborted\(/.test(l));
      if (failed) throw new Error("the page failed: " + failed);
      if (Date.now() > end) throw new Error("timed out waiting for " + regex + "; last lines:\n    " + this.console.slice(-8).join("\n    "));
      await sleep(100);
    }
  }
  async navigate(url) {
    this.console = [];
    await this.send("Page.navigate", { url });
  }
  async screenshot(file) {
    const r = await this.send("Page.captureScreenshot", { format: "png" });
    if (file) fs.writeFileSync(file, Buffer.from(r.data, "base64"));
    return r.data;
  }
  // Distinct colours (5 bits a channel) of a PNG, decoded by the page itself.
  async colours(pngBase64) {
    return this.evaluate(`(async () => {
      const blob = await (await fetch("data:image/png;base64,${pngBase64}")).blob();
      const bmp = await createImageBitmap(blob);
      const c = new OffscreenCanvas(bmp.width, bmp.height);
      const g = c.getContext("2d");
      g.drawImage(bmp, 0, 0);
      const d = g.getImageData(0, 0, bmp.width, bmp.height).data;
      const seen = new Set();
      for (let i = 0; i < d.length; i += 4) seen.add(((d[i] >> 3) << 10) | ((d[i + 1] >> 3) << 5) | (d[i + 2] >> 3));
      return seen.size;
    })()`);
  }
}

async function connect(wsUrl) {
  const ws = new WebSocket(wsUrl, { perMessageDeflate: false, maxPayload: 512 * 1024 * 1024 });
  await new Promise((res, rej) => { ws.once("open", res); ws.once("error", rej); });
  let id = 0;
  const pending = new Map();
  const pages = new Map();
  ws.on("message", (data) => {
    const msg = JSON.parse(data.toString());
    if (msg.id !== undefined && pending.has(msg.id)) {
      const { res, rej } = pending.get(msg.id);
      pending.delete(msg.id);
      if (msg.error) rej(new Error(JSON.stringify(msg.error)));
      else res(msg.result);
    } else if (msg.sessionId && pages.has(msg.sessionId)) {
      pages.get(msg.sessionId).onEvent(msg);
    }
  });
  ws.call = (method, params, sessionId) => new Promise((res, rej) => {
    const m = { id: ++id, method, params };
    if (sessionId) m.sessionId = sessionId;
    pending.set(m.id, { res, rej });
    ws.send(JSON.stringify(m));
  });
  ws.newPage = async () => {
    const { targetId } = await ws.call("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await ws.call("Target.attachToTarget", { targetId, flatten: true });
    const page = new Page(ws, sessionId);
    pages.set(sessionId, page);
    await page.send("Page.enable");
    await page.send("Runtime.enable");
    await page.send("Emulation.setDeviceMetricsOverride", { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
    return page;
  };
  return ws;
}

async function startChromium(profile) {
  const exe = findChromium();
  if (!exe) return { skip: "Chromium is not installed" };
  const child = spawn(exe, ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--no-sandbox", "--no-first-run", "--no-default-browser-check", "--mute-audio",
"--remote-debugging-port=0",
    "--user-data-dir=" + profile, "about:blank"], { stdio: ["ignore", "ignore", "pipe"] });
  let errors = "";
  child.stderr.on("data", (d) => { errors += d.toString(); });
  const portFile = path.join(profile, "DevToolsActivePort");
  for (let i = 0; i < 300; i++) {
    if (child.exitCode !== null) return { skip: "Chromium exited at start: " + errors.trim().split("\n").slice(-2).join(" ") };
    if (fs.existsSync(portFile)) {
      const [port, wsPath] = fs.readFileSync(portFile, "utf8").trim().split("\n");
      if (wsPath) return { child, wsUrl: `ws://127.0.0.1:${port}${wsPath}` };
    }
    await sleep(100);
  }
  child.kill();
  return { skip: "Chromium did not open its DevTools port in 30 s" };
}

function median(values) {
  const s = [...values].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

const results = [];
async function check(name, fn) {
  const started = Date.now();
  try {
    const detail = await fn();
    results.push(true);
    console.log(`page test: ${name}: ok${detail ? " (" + detail + ")" : ""} [${((Date.now() - started) / 1000).toFixed(1)} s]`);
  } catch (e) {
    results.push(false);
    console.log(`page test: ${name}: FAILED: ${e.message}`);
  }
}

// A one-finger tap at a fraction of the page's width and height.
async function tap(page, fx, fy) {
  const point = { x: 1280 * fx, y: 720 * fy, id: 1 };
  await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point] });
  await sleep(100);
  await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

async function firstFrame(page, url) {
  await page.navigate(url);
  const m = await page.waitForLine(/furrow page: first frame at (\d+) ms/, 120000);
  return Number(m[1]);
}

async function main() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "furrow-page-test-"));
  const chromium = await startChromium(profile);
  if (chromium.skip) {
    console.log("page test: skipped: " + chromium.skip);
    process.exit(77);
  }
  let code = 0;
  try {
    const ws = await connect(chromium.wsUrl);
    const page = await ws.newPage();

    await check("the splash's first frame is a picture", async () => {
      const ms = await firstFrame(page, base);
      // The first frame has been handed over; the next paint shows it.
      await sleep(500);
      const shot = await page.screenshot(path.join(outDir, "splash.png"));
      const colours = await page.colours(shot);
      if (colours < 64) throw new Error(`only ${colours} colours: not a picture`);
      return `${colours} colours, first frame ${ms} ms after navigation`;
    });

    if (args.coins !== undefined) {
      await check("the autoplay completes level 0 with the desktop's coins", async () => {
        await page.navigate(base + "?autoplay&level=0");
        // A picture of the level being played, for the README.
        await page.waitForLine(/furrow page: first frame/, 120000);
        await sleep(15000);
        await page.screenshot(path.join(outDir, "autoplay.png"));
        const m = await page.waitForLine(/^level 0: (.*)$/, 600000);
        const done = m[1].match(/completed in ([\d.]+) s of game time, (\d+) frames, (\d+) coins/);
        if (!done) throw new Error("level 0 " + m[1]);
        if (Number(done[3]) !== Number(args.coins)) throw new Error(`${done[3]} coins, the desktop gives ${args.coins}`);
        await page.waitForLine(/furrow page: done 0/, 60000);
        return `${done[3]} coins in ${done[1]} s of game time`;
      });
    }

    if (args.dump) {
      await check("the saved state is there after a reload", async () => {
        await page.navigate(base + "?dump-prefs");
        await page.waitForLine(/furrow page: done/, 120000);
        // Every value the desktop saved is there (the page also keeps its window's).
        const got = page.console.filter((l) => !l.startsWith("furrow page:"));
        const want = fs.readFileSync(args.dump, "utf8").trim().split("\n");
        const missing = want.filter((l) => !got.includes(l));
        if (missing.length) throw new Error(`missing after the reload: ${missing.join(", ")}; the page holds: ${got.join(", ")}`);
        return want.filter((l) => /^(money|unlockedlevel) /.test(l)).join(", ");
      });
    }

    await check("a touch on START reaches the game", async () => {
      await page.navigate(base + "?scene=MainMenu%201");
      await page.waitForLine(/furrow page: scene MainMenu 1/, 120000);
      await sleep(1500);
      // Browsers hold sound back until the player first touches the page; then it plays.
      const audio = "typeof AL !== 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx.state : 'none'";
      const before = await page.evaluate(audio);
      // A fresh visit shows the privacy notice over the menu first: accept it by touch too.
      await tap(page, 0.5, 0.814);
      await sleep(300);
      const after = await page.evaluate(audio);
      if (before !== "suspended" || after !== "running") throw new Error(`sound was ${before} before the first touch and ${after} after`);
      await sleep(800);
      await page.screenshot(path.join(outDir, "menu.png"));
      // PLAY shows the level card; its START opens the level.
      await tap(page, 0.2, 0.394);
      await sleep(1000);
      await page.screenshot(path.join(outDir, "level-card.png"));
      const from = page.console.length;
      await tap(page, 0.852, 0.8875);
      const m = await page.waitForLine(/furrow page: scene (.*)/, 60000, from);
      await sleep(1500);
      await page.screenshot(path.join(outDir, "after-start.png"));
      return `sound ${before} until the first touch, then ${after}; the menu's START opened ${m[1]}`;
    });

    await check("a browser that keeps nothing is told once and play goes on", async () => {
      await page.navigate(base + "?ads=none&scene=MainMenu%201#no-storage");
      await page.waitForLine(/furrow page: scene MainMenu 1/, 120000);
      await page.waitForLine(/the browser keeps no files for this page/, 10000);
      // The menu still answers a touch (the privacy notice's ACCEPT) with nothing saved.
      await sleep(1500);
      await page.screenshot(path.join(outDir, "no-storage.png"));
      await tap(page, 0.5, 0.814);
      await sleep(3000);
      const told = page.console.filter((l) => /the browser keeps no files for this page/.test(l)).length;
      if (told !== 1) throw new Error(`told ${told} times`);
      if (page.console.some((l) => /furrow page: done/.test(l))) throw new Error("the game ended");
      return "one notice, the menu still running";
    });

    await check("the settings panel's window row goes fullscreen", async () => {
      await page.navigate(base + "?level=0");
      await page.waitForLine(/furrow page: scene Gameplay/, 120000);
      await sleep(2000);
      await tap(page, 0.5, 480 / 720); // the objective's START
      await sleep(800);
      await tap(page, 1216 / 1280, 48 / 720); // pause
      await sleep(800);
      await page.screenshot(path.join(outDir, "pause.png"));
      await tap(page, Number(args["settings-x"] || 470 / 1280), Number(args["settings-y"] || 231 / 720));
      await sleep(800);
      await page.screenshot(path.join(outDir, "settings.png"));
      await tap(page, 356 / 1280, 368 / 720); // WINDOWED, in the left column
      await sleep(500);
      // The game hears the tap between the browser's events; the browser lets a page go
      // fullscreen only inside one, so the request waits for the next touch (the title).
      await tap(page, 0.5, 66 / 720);
      await sleep(1000);
      const full = await page.evaluate("document.fullscreenElement ? document.fullscreenElement.id : ''");
      await page.screenshot(path.join(outDir, "fullscreen.png"));
      if (full !== "canvas") throw new Error("the page did not go fullscreen");
      return "the canvas is fullscreen";
    });

    await check("a lost WebGL context is reported with a way to reload", async () => {
      await page.navigate(base + "?scene=MainMenu%201");
      await page.waitForLine(/furrow page: scene MainMenu 1/, 120000);
      await page.evaluate(`document.getElementById("canvas").getContext("webgl2")
        .getExtension("WEBGL_lose_context").loseContext()`);
      await sleep(500);
      const shown = await page.evaluate(`getComputedStyle(document.getElementById("lost")).display !== "none"
        && document.querySelector("#lost button").textContent`);
      if (!shown) throw new Error("no notice on the page");
      await page.screenshot(path.join(outDir, "context-lost.png"));
      return `"${shown}" shown`;
    });

    if (args.figures) {
      const times = [];
      // Two addresses of the same splash in turn, so each is a whole new load.
      for (let i = 0; i < 5; i++) times.push(await firstFrame(page, i % 2 ? base + "?ads=none" : base));
      console.log(`page figures: navigation to the splash's first frame: median ${median(times)} ms (${times.join(", ")})`);
      // A level 8 frame: the spread --stats prints over 600 frames.
      // The wasm side of a frame (WebGL draws in the browser's GPU process, after it), and
      // the frames the page showed per wall second.
      await page.navigate(base + "?level=8&frames=600&stats");
      const first = Number((await page.waitForLine(/furrow page: first frame at (\d+) ms/, 120000))[1]);
      const last = Number((await page.waitForLine(/furrow page: done \d+ at (\d+) ms/, 600000))[1]);
      const spread = page.console.filter((l) => /^frames:/.test(l)).join(" ");
      console.log(`page figures: level 8, 600 frames: ${spread}; shown ${((last - first) / 599).toFixed(1)} ms apart`);
      // The ten levels by the autoplay without the picture: the simulation's own speed.
      await page.navigate(base + "?headless&autoplay");
      const started = Number((await page.waitForLine(/furrow page: running at (\d+) ms/, 120000))[1]);
      const ended = Number((await page.waitForLine(/furrow page: done \d+ at (\d+) ms/, 3600000))[1]);
      let game = 0;
      for (const l of page.console) {
        const m = l.match(/^level \d+: completed in ([\d.]+) s of game time/);
        if (m) game += Number(m[1]);
      }
      const levels = page.console.filter((l) => /^level \d+: /.test(l));
      fs.writeFileSync(path.join(outDir, "page-ten-levels.txt"), levels.join("\n") + "\n");
      console.log(`page figures: ten levels by the autoplay: ${game.toFixed(1)} s of game time in ${((ended - started) / 1000).toFixed(1)} s: ${(game / ((ended - started) / 1000)).toFixed(1)} game s per wall s`);
    }
    ws.close();
  } catch (e) {
    console.log("page test: FAILED: " + e.message);
    code = 1;
  } finally {
    chromium.child.kill();
  }
  if (results.includes(false)) code = 1;
  process.exit(code);
}

main();
