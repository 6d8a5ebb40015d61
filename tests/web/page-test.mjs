// Plays the web build in headless Chromium through the DevTools protocol (over a pipe, so
// nothing but Node and Chromium is needed): the page loads and draws the field and the HUD,
// the first touch starts the level, a hold vibrates and its release fires a volley, the
// Vibration switch silences the motor, the bot plays a level in the page (at eight times the
// game's pace), a reload keeps "Level" and the money, a second tab is refused, and a damaged
// save is reported, can be downloaded as it is, and is set aside by "Start over".
//   node tests/web/page-test.mjs URL OUTDIR
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { get } from 'node:http';
import { gunzipSync, inflateSync } from 'node:zlib';

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) {
  console.error('usage: page-test.mjs URL OUTDIR');
  process.exit(2);
}
const profile = mkdtempSync(join(tmpdir(), 'bowline-web-'));
const flags = ['--headless=new', '--remote-debugging-pipe', `--user-data-dir=${profile}`,
  '--no-first-run', '--no-default-browser-check', '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--autoplay-policy=user-gesture-required',
  '--window-size=390,844'];
// Chromium refuses to run as root inside its sandbox; only then is it turned off.
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
const browser = spawn('chromium', [...flags, 'about:blank'],
  { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
browser.stderr.on('data', () => {});
// A browser that dies or a page that hangs fails the test at once rather than never ending.
let finishing = false;
browser.on('exit', (code, signal) => {
  if (finishing) return;
  console.log(`FAIL the browser stopped (${signal || code}) before the test ended`);
  process.exit(1);
});
const watchdog = setTimeout(() => {
  console.log('FAIL the test did not end within 10 minutes');
  browser.kill();
  process.exit(1);
}, 600000);

let nextId = 1;
let leavePrompts = 0;
const waiting = new Map();
let buffered = '';
browser.stdio[4].on('data', (chunk) => {
  buffered += chunk.toString('utf8');
  let end;
  while ((end = buffered.indexOf('\0')) >= 0) {
    const message = JSON.parse(buffered.slice(0, end));
    buffered = buffered.slice(end + 1);
    // A "leave the page?" question (a save still being written) would stop the test: it is
    // counted, and answered yes.
    if (message.method === 'Page.javascriptDialogOpening') {
      ++leavePrompts;
      send('Page.handleJavaScriptDialog', { accept: true }, message.sessionId).catch(() => {});
      continue;
    }
    const pending = message.id && waiting.get(message.id);
    if (!pending) continue;
    waiting.delete(message.id);
    if (message.error) pending.reject(new Error(`${pending.method}: ${message.error.message}`));
    else pending.resolve(message.result);
  }
});
function send(method, params = {}, sessionId) {
  const id = nextId++;
  browser.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
  return new Promise((resolve, reject) => waiting.set(id, { resolve, reject, method }));
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

async function openTab(address) {
  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
  const tab = {
    targetId,
    send: (method, params) => send(method, params, sessionId),
    async eval(expression) {
      const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
      if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.text}`);
      return r.result.value;
    },
    async until(expression, seconds, what) {
      const end = Date.now() + seconds * 1000;
      for (;;) {
        const value = await this.eval(expression).catch(() => undefined);
        if (value) return value;
        if (Date.now() > end) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
        await sleep(100);
      }
    },
    probe() { return this.eval("window.Module && Module.ccall ? JSON.parse(Module.ccall('bowline_probe','string',[],[])) : null"); },
    // Stops the game and waits for its save to be written, as a player closing the tab would.
    async leave() {
      await this.eval('window.Module && Module.pauseMainLoop && Module.pauseMainLoop(), true');
      await this.until('!(window.Module && Module.saveBusy && Module.saveBusy())', 10, 'the save to be written back');
    },
    async load(address) {
      await this.leave().catch(() => {});
      await this.send('Page.navigate', { url: address });
      return this.until('window.bowline && (window.bowline.firstFrame || window.bowline.problem) && window.bowline',
                        120, 'the first frame');
    },
    touch(type, x, y) {
      return this.send('Input.dispatchTouchEvent',
                       { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
    },
  };
  await tab.send('Page.enable');
  await tab.send('Runtime.enable');
  // A phone: 390×844 points at two pixels a point, touch only.
  await tab.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 2, mobile: true });
  await tab.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  // The phone's motor, recorded: every call the page makes, with its pattern.
  await tab.send('Page.addScriptToEvaluateOnNewDocument', { source:
    'window.vibrations = []; navigator.vibrate = function (p) { window.vibrations.push(p); return true; };' });
  if (address) await tab.load(address);
  return tab;
}

// The screenshot's pixels: an 8-bit RGB or RGBA PNG, as Chromium writes it.
function decodePng(bytes) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (pos < bytes.length) {
    const length = bytes.readUInt32BE(pos);
    const type = bytes.toString('latin1', pos + 4, pos + 8);
    const body = bytes.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      channels = body[9] === 6 ? 4 : body[9] === 2 ? 3 : 0;
      if (body[8] !== 8 || !channels) throw new Error('unexpected PNG format');
    } else if (type === 'IDAT') data.push(body);
    pos += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 3);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = previous[i], c = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a; else if (filter === 2) add = b; else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) { const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; ++x) line.copy(out, (y * width + x) * 3, x * channels, x * channels + 3);
    previous = line;
  }
  return { width, height, at: (x, y) => out.subarray((y * width + x) * 3, (y * width + x) * 3 + 3) };
}
async function screenshot(tab, name) {
  const { data } = await tab.send('Page.captureScreenshot', { format: 'png' });
  const bytes = Buffer.from(data, 'base64');
  writeFileSync(join(outDir, name), bytes);
  return decodePng(bytes);
}
// Pixels of a band of the picture near a colour, and the number of distinct colours there.
function band(image, top, bottom, colour, tolerance) {
  let near = 0; const colours = new Set();
  for (let y = Math.floor(image.height * top); y < Math.floor(image.height * bottom); y += 2)
    for (let x = 0; x < image.width; x += 2) {
      const p = image.at(x, y);
      colours.add((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
      if (Math.abs(p[0] - colour[0]) <= tolerance && Math.abs(p[1] - colour[1]) <= tolerance &&
          Math.abs(p[2] - colour[2]) <= tolerance) ++near;
    }
  return { near, colours: colours.size };
}

// One plain request to the page's server: status, headers and the body as sent.
function request(address, headers) {
  return new Promise((resolve, reject) => {
    get(address, { headers }, (response) => {
      const parts = [];
      response.on('data', (part) => parts.push(part));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(parts) }));
    }).on('error', reject);
  });
}

// The server sends each file compressed to a browser that takes it, under its own type, and
// lets the browser keep it only while it is unchanged.
async function checkServing() {
  const files = [['', 'text/html; charset=utf-8'], ['bowline.js', 'text/javascript; charset=utf-8'],
    ['bowline.wasm', 'application/wasm'], ['bowline.data', 'application/octet-stream']];
  for (const [file, type] of files) {
    const name = file || 'the page';
    const plain = await request(url + file, {});
    const packed = await request(url + file, { 'Accept-Encoding': 'gzip, deflate, br' });
    check(plain.status === 200 && plain.headers['content-type'] === type && !plain.headers['content-encoding'],
          `${name} is served as ${plain.headers['content-type']} (${plain.status})`);
    const unpacked = packed.headers['content-encoding'] === 'gzip' ? gunzipSync(packed.body) : null;
    check(unpacked && unpacked.equals(plain.body) && packed.body.length < plain.body.length,
          `${name} is sent compressed (${packed.body.length} of ${plain.body.length} bytes)`);
    const tag = packed.headers.etag;
    check(packed.headers['cache-control'] === 'no-cache' && tag && /Accept-Encoding/.test(packed.headers.vary || ''),
          `${name} is cached only while unchanged (${packed.headers['cache-control']}, ${tag})`);
    const again = await request(url + file, { 'Accept-Encoding': 'gzip', 'If-None-Match': tag });
    check(again.status === 304 && again.body.length === 0, `${name} unchanged costs a 304 (${again.status})`);
  }
}

const figures = {};
try {
  await checkServing();
  await send('Target.setDiscoverTargets', { discover: false });
  const tab = await openTab();
  const loaded = await tab.load(url);
  check(!loaded.problem, `the page starts the game${loaded.problem ? ': ' + loaded.problem : ''}`);
  figures.firstFrameMs = Math.round(loaded.firstFrame);
  // The loader scene and the circle transition take their second.
  await tab.until("(() => { const p = JSON.parse(Module.ccall('bowline_probe','string',[],[])); return p.frames > 90; })()", 60, '90 frames');
  await sleep(1500);
  let state = await tab.probe();
  // At most two pixels a point; fewer where frames are slow (as under the software driver).
  check(state.ratio >= 1 && state.ratio <= 2 && state.width === Math.round(390 * state.ratio) &&
        state.height === Math.round(844 * state.ratio),
        `the canvas has the page's size at ${state.ratio} pixels a point (${state.width}x${state.height})`);
  const first = await screenshot(tab, 'first-frame.png');
  const hud = band(first, 0.0, 0.15, [255, 199, 56], 40);
  const field = band(first, 0.3, 0.9, [0, 0, 0], 0);
  const white = band(first, 0.0, 0.15, [255, 255, 255], 30);
  check(hud.near > 50, `the HUD's level disc is drawn (${hud.near} gold pixels at the top)`);
  check(white.near > 50, `the HUD's text is written (${white.near} white pixels at the top)`);
  check(field.colours > 40, `the field is drawn (${field.colours} colours in the middle)`);

  // Frame time while the level waits for its first touch, once the pixel ratio has settled:
  // at one pixel a point, or unchanged for two of its decisions (60 frames each).
  const settleEnd = Date.now() + 60000;
  for (let since = state; state.ratio > 1 && Date.now() < settleEnd;) {
    await sleep(500);
    state = await tab.probe();
    if (state.ratio !== since.ratio) since = state;
    else if (state.frames - since.frames > 120) break;
  }
  const before = await tab.probe(); const t0 = Date.now();
  await sleep(3000);
  const after = await tab.probe();
  figures.frameMs = Math.round((Date.now() - t0) / Math.max(1, after.frames - before.frames) * 10) / 10;
  figures.pixelRatio = after.ratio;
  figures.canvas = `${after.width}x${after.height}`;

  // The first touch starts the level; a hold aims and its release fires.
  await tab.touch('touchStart', 195, 560); await sleep(80); await tab.touch('touchEnd');
  await sleep(1000);
  await tab.eval('window.vibrations.length = 0, true');
  await tab.touch('touchStart', 195, 560);
  await sleep(1200);
  state = await tab.probe();
  check(state.arrows === 0, `nothing flies while the hold aims (${state.arrows} arrows)`);
  const aimed = await tab.eval('JSON.stringify(window.vibrations)');
  check(aimed.includes('[40]'), `the hold vibrates the phone (${aimed})`);
  await screenshot(tab, 'aiming.png');
  await tab.touch('touchEnd');
  const flying = await tab.until("(() => { const p = JSON.parse(Module.ccall('bowline_probe','string',[],[])); return p.arrows > 0 && p; })()", 5, 'arrows')
    .catch(() => null);
  check(!!flying, `the release fires a volley (${flying ? flying.arrows : 0} arrows)`);
  await screenshot(tab, 'volley.png');

  // The Vibration switch (the phone button at the top left) silences the motor, and turning
  // it back on brings it back.
  // Each shot is checked to have flown, so that a silence means the switch, not a missed shot.
  const arrowsIn = "JSON.parse(Module.ccall('bowline_probe','string',[],[])).arrows";
  async function shoot() {
    await tab.until(`${arrowsIn} === 0`, 5, 'the volley to land').catch(() => null);
    await tab.eval('window.vibrations.length = 0, true');
    await tab.touch('touchStart', 195, 560);
    await sleep(700);
    await tab.touch('touchEnd');
    const fired = await tab.until(`${arrowsIn} > 0`, 3, 'arrows').catch(() => false);
    return { fired: !!fired, felt: await tab.eval('JSON.stringify(window.vibrations)') };
  }
  const tapSwitch = async () => { await tab.touch('touchStart', 36, 39); await sleep(80); await tab.touch('touchEnd'); await sleep(300); };
  await tapSwitch();
  const silent = await shoot();
  check(silent.fired && !/\[[1-9]/.test(silent.felt),
        `with Vibration off a shot does not vibrate (${silent.fired ? 'fired' : 'no shot'}, ${silent.felt})`);
  await tapSwitch();
  const again = await shoot();
  check(again.fired && again.felt.includes('[40]'),
        `with Vibration on again it does (${again.fired ? 'fired' : 'no shot'}, ${again.felt})`);

  // The bot plays in the page until it has won a level, at eight times the game's pace.
  const botStart = Date.now();
  const botted = await tab.load(url + '?bot&steps=8');
  check(!botted.problem, 'the page starts with the bot');
  const won = await tab.until("(() => { const p = JSON.parse(Module.ccall('bowline_probe','string',[],[])); return p.level >= 1 && p; })()", 400, 'the bot to win a level')
    .catch((e) => { console.log(String(e)); return null; });
  check(!!won, `the bot wins a level in the page (Level ${won ? won.level : '?'})`);
  figures.botLevelSeconds = Math.round((Date.now() - botStart) / 100) / 10;
  // Stopped, so that nothing changes between the reading and the reload.
  await tab.leave();
  const saved = await tab.probe();
  const reloaded = await tab.load(url);
  check(!reloaded.problem, 'the page starts again after the reload');
  const kept = await tab.probe();
  check(saved.level >= 1 && kept.level === saved.level, `a reload keeps "Level" (${saved.level} -> ${kept.level})`);
  check(saved.money > 0 && kept.money === saved.money, `a reload keeps the money (${saved.money} -> ${kept.money})`);

  // Only one tab plays on the save.
  const secondTab = await openTab();
  const second = await secondTab.load(url);
  check(second.problem && /already open/.test(second.problem), `a second tab is refused (${second.problem || 'it started'})`);
  await send('Target.closeTarget', { targetId: secondTab.targetId });

  // A damaged save gets a message and is kept as it is; bytes no text could hold show that
  // the download is the file exactly.
  await tab.eval(`Module.pauseMainLoop(), FS.unlink('/save/prefs.db-wal'),
    FS.writeFile('/save/prefs.db', Uint8Array.from({ length: 4096 }, (_, i) => (i * 7 + 3) & 255)), true`);
  await tab.until('!Module.saveBusy()', 10, 'the damaged save to be written');
  const expected = Buffer.from(Uint8Array.from({ length: 4096 }, (_, i) => (i * 7 + 3) & 255));
  const damaged = await tab.load(url);
  check(damaged.problem && /prefs\.db/.test(damaged.problem) && /damaged|not a Bowline save/.test(damaged.problem),
        `a damaged save is reported (${damaged.problem || 'the game started'})`);
  check(!/move .* aside|rename it/.test(damaged.problem || ''), 'the message gives no advice a browser cannot follow');
  const buttons = await tab.eval("[...document.querySelectorAll('#choices button')].filter((b) => b.offsetParent).map((b) => b.textContent)");
  check(JSON.stringify(buttons) === JSON.stringify(['Download the damaged save', 'Start over']),
        `the page offers the two ways on (${JSON.stringify(buttons)})`);
  await screenshot(tab, 'damaged-save.png');
  const left = await tab.eval("Array.from(FS.readFile('/save/prefs.db'))");
  check(Buffer.from(left).equals(expected), 'the damaged save is left as it was');

  const downloads = mkdtempSync(join(tmpdir(), 'bowline-download-'));
  await send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await tab.eval("document.getElementById('download-save').click(), true");
  const downloadEnd = Date.now() + 10000;
  let downloaded = null;
  while (!downloaded && Date.now() < downloadEnd) {
    await sleep(100);
    const done = readdirSync(downloads).filter((name) => !name.endsWith('.crdownload'));
    if (done.length) downloaded = join(downloads, done[0]);
  }
  check(downloaded && readFileSync(downloaded).equals(expected),
        `"Download the damaged save" gives its bytes exactly (${downloaded ? readFileSync(downloaded).length + ' bytes' : 'nothing'})`);
  rmSync(downloads, { recursive: true, force: true });

  // "Start over" keeps the damaged file under another name and starts a new save.
  await tab.eval("window.bowline.reloaded = false, document.getElementById('start-over').click(), true");
  const fresh = await tab.until("window.bowline && window.bowline.reloaded === undefined && (window.bowline.firstFrame || window.bowline.problem) && window.bowline",
                                60, 'the new save to start');
  check(!fresh.problem, `"Start over" starts the game (${fresh.problem || 'started'})`);
  const restarted = await tab.probe();
  check(restarted && restarted.level === 0, `the new save starts at the first level ("Level" ${restarted && restarted.level})`);
  const aside = await tab.eval("FS.readdir('/save').filter((n) => /^prefs\\.db\\.damaged-\\d{8}-\\d{6}(-\\d+)?$/.test(n))");
  check(aside.length === 1, `the damaged save is kept under a name of its own (${JSON.stringify(aside)})`);
  // "Start over" reloads once the aside name is stored: no question about leaving.
  check(leavePrompts === 0, `no page asked whether to leave (${leavePrompts} times)`);
  if (aside.length === 1) {
    const kept = await tab.eval(`Array.from(FS.readFile('/save/${aside[0]}'))`);
    check(Buffer.from(kept).equals(expected), 'the damaged save is kept byte for byte');
  }
} catch (error) {
  check(false, String(error && error.stack || error));
} finally {
  finishing = true;
  clearTimeout(watchdog);
  browser.kill();
  await sleep(300);
  rmSync(profile, { recursive: true, force: true });
}
writeFileSync(join(outDir, 'figures.json'), JSON.stringify(figures, null, 1) + '\n');
console.log(`first frame ${figures.firstFrameMs} ms after the page started; ${figures.frameMs} ms a frame`);
if (failures.length) {
  console.log(`${failures.length} check(s) failed`);
  process.exit(1);
}
console.log('the page passed');
