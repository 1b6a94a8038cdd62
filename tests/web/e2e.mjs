// The browser build end to end, in Debian's headless Chromium: dist/web/ served as plain static
// files, the game read through the trace it writes to the console (?trace=1), driven by taps at
// the centres of the elements its layout records list.
//
// At a phone's viewport (390 x 844, device scale 3, touch): the song list appears; a folder of
// three songs (made here with ffmpeg, tagged) is chosen through the page's folder input; a song
// is tapped and played; the run starts with sound (the page's audio output, tapped with an
// AnalyserNode, is not silent); the run is lost; the best score is saved; a reload keeps the
// list and the score; the installed offline copy starts the game without the network. At a
// desktop's 1280 x 720 (mouse and keyboard) the same run once more. Screenshots of the song list,
// a run and game over at both sizes go to $KESTRUNE_WEB_SHOTS (out/web by default).
//
// Usage: node tests/web/e2e.mjs [dist/web]. Exit status 0 when every check passed.
import {execFileSync} from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

const root = path.resolve(process.argv[2] || path.join(import.meta.dirname, "../../dist/web"));
const shots = path.resolve(process.env.KESTRUNE_WEB_SHOTS || "out/web");
fs.mkdirSync(shots, {recursive: true});
const failures = [];
const figures = {};
function check(ok, what) {
  console.log(`${ok ? "ok" : "FAILED"}: ${what}`);
  if (!ok) failures.push(what);
  return ok;
}
function fatal(what) {
  check(false, what);
  throw new Error(what);
}

// ---- The static server: the files as they are, with their types and no special headers.
const TYPES = {".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
               ".data": "application/octet-stream", ".webmanifest": "application/manifest+json",
               ".png": "image/png", ".svg": "image/svg+xml", ".json": "application/json"};
const served = new Set();
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
  const file = path.join(root, name);
  if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    response.writeHead(404);
    response.end();
    return;
  }
  served.add(name);
  response.writeHead(200, {"Content-Type": TYPES[path.extname(file)] || "application/octet-stream"});
  fs.createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

// ---- Three tagged songs, made now.
const work = fs.mkdtempSync(path.join(os.tmpdir(), "kestrune-web-"));
const folder = path.join(work, "My Songs");
fs.mkdirSync(folder);
const songs = [["Amber Lanes", 220], ["Blue Harbour", 330], ["Cobalt Night", 440]];
for (const [title, frequency] of songs) {
  execFileSync("ffmpeg", ["-v", "error", "-f", "lavfi", "-i", `sine=frequency=${frequency}:duration=40`,
    "-af", "tremolo=f=2:d=0.9", "-metadata", `title=${title}`, "-metadata", "artist=Test Band",
    "-metadata", "album=Test Album", "-c:a", "libmp3lame", "-b:a", "96k", path.join(folder, `${title}.mp3`)]);
}

// ---- The browser.
const args = ["--headless", "--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--no-first-run", `--user-data-dir=${path.join(work, "profile")}`];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || "/usr/bin/chromium", args,
                                        headless: true, protocolTimeout: 120000});

// A page whose console's trace lines are collected, with a tap on the audio output.
async function open(viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const session = {page, trace: [], logs: [], arrived: []};
  page.on("console", (message) => {
    const text = message.text();
    for (const line of text.split("\n")) {
      if (line.startsWith("{\"frame\"")) {
        try {
          session.trace.push(JSON.parse(line));
          session.arrived.push(Date.now());
        } catch (e) { session.logs.push(line); }
      } else {
        session.logs.push(line);
      }
    }
  });
  page.on("pageerror", (error) => session.logs.push(`page error: ${error.message}`));
  await page.evaluateOnNewDocument(() => {
    // Whatever reaches the speakers also reaches an analyser the test reads.
    const connect = AudioNode.prototype.connect;
    window.__analysers = [];
    AudioNode.prototype.connect = function (target, ...rest) {
      const result = connect.call(this, target, ...rest);
      if (target instanceof AudioDestinationNode) {
        const analyser = this.context.createAnalyser();
        analyser.fftSize = 2048;
        connect.call(this, analyser);
        window.__analysers.push(analyser);
      }
      return result;
    };
  });
  return session;
}

function records(session, kind, name, from = 0) {
  return session.trace.filter((r) => r.kind === kind && (name === undefined || r.name === name) && r.frame >= from);
}
async function waitFor(session, what, predicate, seconds = 30) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const found = predicate();
    if (found) return found;
    if (Date.now() > until) {
      console.log(session.logs.slice(-30).join("\n"));
      fatal(`${what} (within ${seconds} s)`);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
function waitRecord(session, kind, name, test = () => true, from = 0, seconds = 30) {
  return waitFor(session, `the trace shows ${kind} ${name}`, () => records(session, kind, name, from).find(test), seconds);
}
// The element named in the newest layout, in CSS pixels.
function element(session, name) {
  const layouts = records(session, "ui", "layout");
  if (!layouts.length) return null;
  const layout = layouts[layouts.length - 1];
  const [width, , items] = layout.args;
  const item = items.find((e) => e.name === name);
  if (!item) return null;
  return {layout, width, rect: item.rect};
}
async function tapOn(session, name, {mouse = false, seconds = 30} = {}) {
  const found = await waitFor(session, `"${name}" is on screen`, () => element(session, name), seconds);
  const scale = found.width / await session.page.evaluate(() => window.innerWidth);
  const x = (found.rect[0] + found.rect[2] / 2) / scale;
  const y = (found.rect[1] + found.rect[3] / 2) / scale;
  if (mouse) await session.page.mouse.click(x, y);
  else await session.page.touchscreen.tap(x, y);
  return found;
}
async function loudness(page) {
  return page.evaluate(() => {
    let peak = 0;
    for (const analyser of window.__analysers) {
      const samples = new Float32Array(analyser.fftSize);
      analyser.getFloatTimeDomainData(samples);
      for (const s of samples) peak = Math.max(peak, Math.abs(s));
    }
    return peak;
  });
}
async function shot(page, name) {
  const file = path.join(shots, `${name}.png`);
  await page.screenshot({path: file});
  console.log(`screenshot: ${file}`);
}
// The data folder's file as IndexedDB holds it (the page's storage, not the game's memory).
async function storedFile(page, file) {
  return page.evaluate((file) => new Promise((resolve) => {
    const request = indexedDB.open("/data");
    request.onerror = () => resolve(null);
    request.onsuccess = () => {
      const db = request.result;
      const get = db.transaction("FILE_DATA").objectStore("FILE_DATA").get(file);
      get.onsuccess = () => resolve(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : null);
      get.onerror = () => resolve(null);
    };
  }), file);
}
async function storageSettled(page) {
  await page.waitForFunction(() => window.Module && Module.kestrune && !Module.kestrune.saving(), {timeout: 20000});
}

// One run from the list: a song tapped, Play, the run started and lost. Returns the records.
async function playARun(session, prefix, {mouse = false} = {}) {
  const from = session.trace.length ? session.trace[session.trace.length - 1].frame : 0;
  await tapOn(session, songs[1][0], {mouse});
  await waitRecord(session, "library", "selected", (r) => String(r.args[0]).includes(songs[1][0]), from);
  await tapOn(session, "Play", {mouse});
  const loaded = await waitRecord(session, "scene", "loaded", (r) => r.args[0] === "Tunnel", from);
  // The song's load is recorded once the run has started it.
  const song = await waitFor(session, "the tapped song loaded", () =>
    records(session, "audio", "load", from).find((r) => String(r.args[0]).includes(songs[1][0])), 20);
  check(song.args[1] === "ok", `${prefix}: the run plays the tapped song (${song.args.join(", ")})`);
  const intro = await waitRecord(session, "event", "OnAnimIntroEvent", (r) => r.args[0] === "end", loaded.frame);
  if (mouse) await session.page.keyboard.press("ArrowLeft");
  else await session.page.touchscreen.tap(195, 600);
  const start = await waitRecord(session, "event", "OnPlayerStartEvent", () => true, intro.frame, 10);
  // The output's loudest sample over the run's first second and a half.
  let peak = 0;
  for (let i = 0; i < 15; ++i) {
    peak = Math.max(peak, await loudness(session.page));
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  await shot(session.page, `${prefix}-run`);
  const lost = await waitRecord(session, "event", "OnAnimFailEvent", (r) => r.args[0] === "end", start.frame, 90);
  await waitFor(session, "SONGS after the run", () => element(session, "SONGS"), 20);
  await new Promise((resolve) => setTimeout(resolve, 800));
  await shot(session.page, `${prefix}-game-over`);
  // Game frames (the trace's frame numbers) against the wall clock, from the run's start to its loss.
  const seconds = (session.arrived[session.trace.indexOf(lost)] - session.arrived[session.trace.indexOf(start)]) / 1000;
  figures[`${prefix}RunFramesPerSecond`] = (lost.frame - start.frame) / seconds;
  console.log(`figure: ${figures[`${prefix}RunFramesPerSecond`].toFixed(1)} frames per second during the ${prefix}'s run`);
  return {loaded, start, lost, peak};
}

try {
  // ---- The phone.
  const phone = await open({width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
  const begin = Date.now();
  // The bot steers each run for its first seconds, so the lost run has a score to keep.
  const phoneAddress = `${origin}/?trace=1&autoplay-lose-after=25`;
  await phone.page.goto(phoneAddress);
  const shown = await waitRecord(phone, "library", "shown");
  figures.secondsToSongList = (phone.arrived[phone.trace.indexOf(shown)] - begin) / 1000;
  check(figures.secondsToSongList <= 3, `the song list is shown ${figures.secondsToSongList.toFixed(2)} s after the page load began (at most 3 s)`);
  check(records(phone, "app", "start")[0]?.args[0] === "web", "the trace names the web platform");
  await new Promise((resolve) => setTimeout(resolve, 500));
  await shot(phone.page, "phone-song-list-empty");
  // The first start's note on flashing lights.
  await tapOn(phone, "OK");
  const layout = records(phone, "ui", "layout").pop();
  check(layout.args[0] === 1170 && layout.args[1] === 2532, `the canvas has the device's pixels (${layout.args[0]} x ${layout.args[1]})`);

  // What the first load fetched, compressed.
  let compressed = 0;
  for (const name of served) compressed += zlib.gzipSync(fs.readFileSync(path.join(root, name)), {level: 9}).length;
  figures.firstLoadBytesCompressed = compressed;
  check(compressed <= 12 * 1024 * 1024, `the first load is ${(compressed / 1048576).toFixed(2)} MiB compressed (at most 12)`);

  // The folder, through the page's input.
  const input = await phone.page.$("#music");
  // A folder input takes the folder itself: its files come with paths below its name.
  await input.uploadFile(folder);
  await waitRecord(phone, "library", "rescanned", () => true, 0, 30);
  await waitFor(phone, "three chosen songs on the list", () => songs.every(([t]) => element(phone, t)), 20);
  await new Promise((resolve) => setTimeout(resolve, 800));
  await shot(phone.page, "phone-song-list");
  const listed = records(phone, "library", "shown").pop();
  check(listed.args[0] === 4, `the list holds the three songs and the built-in one (${listed.args[0]})`);

  const run = await playARun(phone, "phone");
  figures.runPeak = run.peak;
  check(run.peak > 0.01, `the run is heard: the audio output's peak is ${run.peak.toFixed(3)}`);
  check(records(phone, "event", "OnAnimFailEvent").length > 0, "the run was lost");
  // The run's score (LAST_SCORE, written at every game over) and the best (BEST_SCORE, written
  // when beaten; absent while every run scored 0): both in the browser's storage at once.
  const last = records(phone, "prefs", "LAST_SCORE").pop();
  const best = records(phone, "prefs", "BEST_SCORE").pop();
  check(last !== undefined, `the run's score was set (${last ? last.args[0] : "none"}; best ${best ? best.args[0] : "0"})`);
  await storageSettled(phone.page);
  const scores = (text) => {
    const ints = text ? JSON.parse(text).int : {};
    return {last: ints.LAST_SCORE, best: ints.BEST_SCORE};
  };
  const stored = scores(await storedFile(phone.page, "/data/prefs.json"));
  check(last && stored.last === last.args[0] && stored.best === (best ? best.args[0] : undefined),
        `the browser's storage holds the scores at once (${JSON.stringify(stored)})`);

  // A reload: the list and the score stay.
  phone.trace.length = 0;
  phone.arrived.length = 0;
  await phone.page.reload();
  const again = await waitRecord(phone, "library", "shown");
  check(again.args[0] === 4, `after a reload the list holds the same four songs (${again.args[0]})`);
  await waitFor(phone, "the chosen songs listed after the reload", () => songs.every(([t]) => element(phone, t)), 10);
  const kept = scores(await storedFile(phone.page, "/data/prefs.json"));
  check(JSON.stringify(kept) === JSON.stringify(stored), `after a reload the scores are kept (${JSON.stringify(kept)})`);

  // Offline: the service worker's copy starts the game.
  await phone.page.evaluate(() => navigator.serviceWorker.ready);
  await phone.page.setOfflineMode(true);
  phone.trace.length = 0;
  phone.arrived.length = 0;
  await phone.page.reload();
  const offline = await waitRecord(phone, "library", "shown", () => true, 0, 20);
  check(offline.args[0] === 4, "offline, the installed copy starts the game with the same list");
  await phone.page.setOfflineMode(false);
  await phone.page.close();

  // ---- A desktop window: mouse and keyboard.
  const desk = await open({width: 1280, height: 720, deviceScaleFactor: 1});
  await desk.page.goto(`${origin}/?trace=1`);
  await waitFor(desk, "the chosen songs on the desktop's list", () => songs.every(([t]) => element(desk, t)), 20);
  await new Promise((resolve) => setTimeout(resolve, 500));
  await shot(desk.page, "desktop-song-list");
  const deskRun = await playARun(desk, "desktop", {mouse: true});
  check(deskRun.lost !== undefined, "at 1280 x 720 a run started with a key is played and lost");
  await desk.page.close();

  // Hiding the tab during a run pauses it.
  const ear = await open({width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
  await ear.page.goto(`${origin}/?trace=1`);
  await waitFor(ear, "the list for the pause check", () => songs.every(([t]) => element(ear, t)), 20);
  await tapOn(ear, songs[0][0]);
  await tapOn(ear, "Play");
  await waitRecord(ear, "event", "OnAnimIntroEvent", (r) => r.args[0] === "end");
  await ear.page.touchscreen.tap(195, 600);
  await waitRecord(ear, "event", "OnPlayerStartEvent");
  const hiddenFrom = ear.trace[ear.trace.length - 1].frame;
  await ear.page.evaluate(() => {
    Object.defineProperty(document, "hidden", {value: true, configurable: true});
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await ear.page.evaluate(() => {
    Object.defineProperty(document, "hidden", {value: false, configurable: true});
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await waitRecord(ear, "app", "pause", () => true, hiddenFrom, 10);
  check(true, "hiding the tab pauses the run");
  await ear.page.close();
} catch (error) {
  failures.push(String(error.message || error));
  console.log(error.stack || error);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, {recursive: true, force: true});
}
console.log(`figures: ${JSON.stringify(figures)}`);
console.log(failures.length ? `${failures.length} check(s) failed` : "all checks passed");
process.exit(failures.length ? 1 : 0);
