// The browser build in headless Chromium: the page, the keyboard, touch,
// tilt, saved preferences and the offline copy. Run by scripts/test after the
// web build (node --test tests/web); OVERTAKE_WEB_SITE names the built
// folder, CHROMIUM the browser.
'use strict';
const { test: nodeTest, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');
const { serve } = require('./serve.js');
const { decodePng } = require('./png.js');

const site = process.env.OVERTAKE_WEB_SITE || path.join(__dirname, '../../build/web/site');
const executablePath = process.env.CHROMIUM || '/usr/bin/chromium';

let server, base, browser, profile;

// Every test has a bound, so a page that never answers fails instead of hanging.
const test = (name, fn) => nodeTest(name, { timeout: 120000 }, fn);

before(async () => {
  server = await serve(site, 0);
  base = `http://127.0.0.1:${server.address().port}/`;
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'overtake-chromium-'));
  browser = await chromium.launch({
    executablePath,
    args: ['--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic',
           '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
           `--crash-dumps-dir=${profile}`],
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

const desktop = { viewport: { width: 960, height: 540 } };
const phone = { viewport: { width: 800, height: 400 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

// A fresh context (its own storage) with the game loaded, its first frame
// drawn and the "tap to start" cover taken off.
async function openGame(t, options, query = '', initScript = null) {
  const context = await browser.newContext(options);
  t.after(() => context.close());
  if (initScript) await context.addInitScript(initScript);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  t.after(() => assert.deepStrictEqual(errors, [], 'errors on the page'));
  await page.goto(base + query);
  await waitForFirstFrame(page);
  if (options.hasTouch) await page.touchscreen.tap(10, 10);
  else await page.mouse.click(10, 10);
  await page.waitForFunction(() => document.getElementById('cover').classList.contains('gone'));
  return { context, page };
}

async function waitForFirstFrame(page) {
  await page.waitForFunction(() => window.overtakeFirstFrameAt !== undefined, null, { timeout: 60000 });
}

const probe = (page, prefKey = '') => page.evaluate((k) => window.overtakeProbe(k), prefKey);

async function waitForProbe(page, predicate, what, timeout = 20000) {
  const end = Date.now() + timeout;
  let state;
  while (Date.now() < end) {
    state = await probe(page);
    if (predicate(state)) return state;
    await page.waitForTimeout(100);
  }
  assert.fail(`timed out waiting for ${what}; last state: ${JSON.stringify(state).slice(0, 400)}`);
}

// The CSS point at the centre of a named receiver (its rect is in canvas pixels, origin bottom-left).
async function receiverPoint(page, name) {
  const state = await waitForProbe(page, (s) => s.receivers.some((r) => r.name === name), `receiver ${name}`);
  const [x, y, w, h] = state.receivers.find((r) => r.name === name).rect;
  const box = await page.evaluate(() => {
    const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, scale: c.width / r.width, height: c.height };
  });
  return { x: box.left + (x + w / 2) / box.scale, y: box.top + (box.height - (y + h / 2)) / box.scale };
}

async function tapReceiver(page, name) {
  const p = await receiverPoint(page, name);
  await page.touchscreen.tap(p.x, p.y);
}

test('the page draws a first frame that is not one colour, sized to the window at its pixel ratio', async (t) => {
  const { page } = await openGame(t, phone);
  await page.waitForTimeout(500);
  const shot = decodePng(await page.screenshot());
  const colours = new Set();
  for (let i = 0; i < shot.pixels.length; i += shot.channels * 7)
    colours.add((shot.pixels[i] << 16) | (shot.pixels[i + 1] << 8) | shot.pixels[i + 2]);
  assert.ok(colours.size > 50, `only ${colours.size} colours on the screen`);
  const state = await probe(page);
  assert.deepStrictEqual(state.screen, [1600, 800]);
  assert.strictEqual(state.mobile, true);
  // Turned to portrait, the canvas follows.
  await page.setViewportSize({ width: 400, height: 800 });
  await waitForProbe(page, (s) => s.screen[0] === 800 && s.screen[1] === 1600, 'the portrait size');
  const scroll = await page.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.scrollHeight]);
  assert.deepStrictEqual(scroll, [400, 800], 'the page scrolls');
});

test('an unknown level in the address is named on the page with the levels there are', async (t) => {
  const context = await browser.newContext(desktop);
  t.after(() => context.close());
  const page = await context.newPage();
  await page.goto(base + '?level=Nowhere');
  await page.waitForFunction(() => /unknown scene 'Nowhere'.*highway/.test(document.getElementById('status').textContent));
});

test('the tap to start asks for the tilt, starts the sound and goes full screen', async (t) => {
  const init = () => {
    window.asked = [];
    // The permission prompt as the browsers that have one (iOS) offer it.
    for (const kind of ['DeviceOrientationEvent', 'DeviceMotionEvent'])
      window[kind].requestPermission = () => { window.asked.push(kind); return Promise.resolve('granted'); };
    const request = Element.prototype.requestFullscreen;
    Element.prototype.requestFullscreen = function (options) {
      window.asked.push('fullscreen');
      return request.call(this, options);
    };
  };
  const { page } = await openGame(t, phone, '', init);
  assert.deepStrictEqual(await page.evaluate(() => window.asked.sort()),
                         ['DeviceMotionEvent', 'DeviceOrientationEvent', 'fullscreen']);
  await page.waitForFunction(() => typeof AL !== 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx.state === 'running');
});

test('keys held accelerate the car and release it', async (t) => {
  const { page } = await openGame(t, desktop, '?level=highway');
  const start = await waitForProbe(page, (s) => s.car, 'the car');
  await page.keyboard.down('ArrowUp');
  const held = await waitForProbe(page, (s) => s.accelerating && s.speed > start.speed + 1, 'the car to speed up');
  assert.ok(held.frame > start.frame);
  await page.keyboard.up('ArrowUp');
  await waitForProbe(page, (s) => !s.accelerating, 'the accelerator to let go');
});

test('a gamepad in the standard layout accelerates with its right trigger and pauses with Start', async (t) => {
  // The Gamepad API as a connected pad shows it to the page, pressed from the test.
  const init = () => {
    const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
    window.testPad = { id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
                       timestamp: 0, axes: [0, 0, 0, 0], buttons };
    navigator.getGamepads = () => [window.testPad];
  };
  const { page: game } = await openGame(t, desktop, '?level=highway', init);
  const press = (button, value) => game.evaluate(([b, v]) => {
    window.testPad.buttons[b] = { pressed: v > 0.5, touched: v > 0, value: v };
    window.testPad.timestamp += 1;
  }, [button, value]);
  const start = await waitForProbe(game, (s) => s.car, 'the car');
  await press(7, 1);  // right trigger
  await waitForProbe(game, (s) => s.accelerating && s.speed > start.speed + 1, 'the car to speed up');
  await press(7, 0);
  await press(9, 1);  // Start
  await waitForProbe(game, (s) => s.receivers.some((r) => r.name === 'Btn_Resume'), 'the pause panel');
});

test('a tap on a level button starts that level', async (t) => {
  const { page } = await openGame(t, phone);
  await tapReceiver(page, 'Btn_VehicleSelection');
  await tapReceiver(page, 'Btn_LevelSelection');
  await tapReceiver(page, 'Btn_Level (1)');
  const level = await waitForProbe(page, (s) => s.car, 'the level to start', 40000);
  assert.notStrictEqual(level.scene, 'MainMenu');
});

test('two fingers hold both pedals at once, each lifted on its own', async (t) => {
  const { page } = await openGame(t, phone, '?level=highway');
  await waitForProbe(page, (s) => s.car, 'the car');
  const fingers = { gas: await receiverPoint(page, 'Pedal_Accelerator'), brake: await receiverPoint(page, 'Pedal_Brake') };
  // Touch events as a phone's browser sends them: every finger still down in
  // `touches`, the ones that changed in `changedTouches`.
  const touch = (type, changed, down) => page.evaluate(([type, changed, down, fingers]) => {
    const canvas = document.getElementById('canvas');
    const ids = { gas: 1, brake: 2 };
    const make = (name) => new Touch({ identifier: ids[name], target: canvas, clientX: fingers[name].x, clientY: fingers[name].y });
    canvas.dispatchEvent(new TouchEvent(type, { bubbles: true, cancelable: true, touches: down.map(make),
                                                targetTouches: down.map(make), changedTouches: changed.map(make) }));
  }, [type, changed, down, fingers]);
  await touch('touchstart', ['gas'], ['gas']);
  // The brake holds only when pressed while the car moves.
  await waitForProbe(page, (s) => s.accelerating && s.speed > 3, 'the car to move');
  await touch('touchstart', ['brake'], ['gas', 'brake']);
  const both = await waitForProbe(page, (s) => s.accelerating && s.braking, 'both pedals held');
  assert.strictEqual(both.touches, 2);
  await touch('touchend', ['brake'], ['gas']);
  await waitForProbe(page, (s) => s.accelerating && !s.braking && s.touches === 1, 'the accelerator alone');
  await touch('touchend', ['gas'], []);
  await waitForProbe(page, (s) => !s.accelerating && !s.braking && s.touches === 0, 'no pedal');
});

test('the device tilting steers with the tilt scheme', async (t) => {
  const { page } = await openGame(t, phone, '?level=highway');
  const start = await waitForProbe(page, (s) => s.car, 'the car');
  assert.strictEqual(start.controlType, 0, 'tilt is the first steering scheme');
  // The screen's right edge dips by 25 degrees: gamma in portrait, beta in landscape (the top to the left).
  const angle = await page.evaluate(() => screen.orientation.angle);
  assert.ok(angle === 0 || angle === 90, `screen angle ${angle}`);
  const tilt = (degrees) => page.evaluate(([d, landscape]) => {
    const e = landscape ? { alpha: 0, beta: d, gamma: 0 } : { alpha: 0, beta: 0, gamma: d };
    window.dispatchEvent(new DeviceOrientationEvent('deviceorientation', e));
  }, [degrees, angle === 90]);
  await page.keyboard.down('ArrowUp');
  for (const [degrees, sign] of [[25, 1], [-25, -1]]) {
    await tilt(degrees);
    const steered = await waitForProbe(page, (s) => Math.sign(s.moveHorizontal) === sign && Math.abs(s.moveHorizontal) > 0.05,
                                       `steering for a tilt of ${degrees} degrees`);
    assert.ok(Math.abs(steered.tiltX - Math.sin(degrees * Math.PI / 180)) < 1e-3, `tilt x ${steered.tiltX}`);
  }
  await page.keyboard.up('ArrowUp');
});

test("the browser's back (a phone's back key) pauses as Escape does, and again resumes", async (t) => {
  const { page } = await openGame(t, phone, '?level=highway');
  await receiverPoint(page, 'Btn_Pause');
  const url = page.url();
  await page.goBack();
  await waitForProbe(page, (s) => s.receivers.some((r) => r.name === 'Btn_Resume'), 'the pause panel');
  await page.goBack();
  await waitForProbe(page, (s) => s.receivers.some((r) => r.name === 'Btn_Pause'), 'the run again');
  assert.strictEqual(page.url(), url, 'the page stays');
});

test('a preference set just before a reload is there after it', async (t) => {
  const { page } = await openGame(t, desktop);
  const value = 'kept ' + Date.now();
  await page.evaluate((v) => window.Module.ccall('overtake_set_pref', null, ['string', 'string'], ['BrowserTest', v]), value);
  await page.reload();
  await waitForFirstFrame(page);
  assert.strictEqual((await probe(page, 'BrowserTest')).pref, value);
});

test('the service worker serves the game with the network off', async (t) => {
  const own = await serve(site, 0);
  const url = `http://127.0.0.1:${own.address().port}/`;
  const context = await browser.newContext(desktop);
  t.after(() => context.close());
  const page = await context.newPage();
  await page.goto(url);
  await waitForFirstFrame(page);
  const cached = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const cache = await caches.open('overtake-v1');
    for (const end = Date.now() + 30000; Date.now() < end;) {
      if ((await cache.keys()).some((r) => r.url.endsWith('overtake.data'))) return true;
      await new Promise((r) => setTimeout(r, 100));
    }
    return false;
  });
  assert.ok(cached, 'the service worker kept no copy of the game');
  own.closeAllConnections();
  await new Promise((resolve) => own.close(resolve));
  await context.setOffline(true);
  await page.reload();
  await waitForFirstFrame(page);
  assert.ok((await probe(page)).frame > 0);
});
