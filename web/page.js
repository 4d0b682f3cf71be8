// The page around the game: the loading bar, the "tap to start" cover (sound,
// tilt permission, full screen), the command line from the address's query,
// the first frame's time and the offline service worker.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const cover = document.getElementById('cover');
  const fill = document.getElementById('fill');
  const status = document.getElementById('status');

  // ?level=City&seed=3&car=1 become --level City --seed 3 --car 1.
  function argumentsFromQuery() {
    const args = [];
    const query = new URLSearchParams(window.location.search);
    for (const name of ['level', 'seed', 'car']) {
      const value = query.get(name);
      if (value !== null && value !== '') args.push('--' + name, value);
    }
    return args;
  }

  function progress(fraction) {
    fill.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
  }

  let started = false;
  let ready = false;

  function resumeSound() {
    // OpenAL's Web Audio context, which browsers keep suspended until a gesture.
    try {
      if (typeof AL !== 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx) AL.currentCtx.audioCtx.resume();
    } catch (e) { /* no sound is no reason to stop */ }
  }

  function askTiltPermission() {
    // Where the browser asks (iOS), it must be asked inside the tap itself.
    for (const kind of [window.DeviceOrientationEvent, window.DeviceMotionEvent]) {
      if (kind && typeof kind.requestPermission === 'function') kind.requestPermission().catch(() => {});
    }
  }

  function goFullScreen() {
    const root = document.documentElement;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request || document.fullscreenElement) return;
    try {
      const asked = request.call(root, { navigationUI: 'hide' });
      if (asked && asked.catch) asked.catch(() => {});
    } catch (e) { /* full screen refused: play in the window */ }
  }

  function start(event) {
    if (!ready || started) return;
    started = true;
    if (event) event.preventDefault();
    goFullScreen();
    askTiltPermission();
    resumeSound();
    cover.classList.add('gone');
    canvas.focus();
  }

  // A click: the gesture every browser lets ask for full screen, sound and the tilt.
  cover.addEventListener('click', start);
  // Registered before the game's own listeners: the key that starts is not also the game's.
  window.addEventListener('keydown', (event) => {
    if (!started && ready) {
      start(event);
      event.stopImmediatePropagation();
    }
  }, true);

  window.Module = {
    canvas: canvas,
    arguments: argumentsFromQuery(),
    print: (text) => console.log(text),
    // Until the first frame the game's last message stands under the bar, so a
    // start that fails (a bad ?level=) says why.
    printErr: (text) => {
      console.log(text);
      if (!ready) status.textContent = text.replace(/^overtake: /, '');
    },
    // The packed files report "... (loaded/total)" as they download.
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m && +m[2] > 0) progress(0.1 + 0.8 * (+m[1] / +m[2]));
    },
    monitorRunDependencies: (left) => {
      if (left === 0) progress(0.95);
    },
    onRuntimeInitialized: () => {
      progress(1);
    },
    onAbort: (what) => {
      cover.classList.remove('gone', 'ready');
      cover.classList.add('failed');
      status.textContent = 'The game stopped: ' + what;
    },
    // Called by the game when it quits (its menu's Quit): a tap starts it again.
    onQuit: () => {
      cover.classList.remove('gone', 'ready');
      status.textContent = 'Tap to play again';
      cover.addEventListener('click', () => window.location.reload(), { once: true });
    },
    // Called by the game after its first frame is drawn.
    onFirstFrame: () => {
      window.overtakeFirstFrameAt = performance.now();
      ready = true;
      cover.classList.add('ready');
    },
  };
  progress(0.05);

  // The game's state for tests and the benchmark (see the build's probe).
  window.overtakeProbe = (prefKey) => {
    if (!window.Module.ccall) return null;
    return JSON.parse(window.Module.ccall('overtake_probe', 'string', ['string'], [prefKey || '']));
  };

  window.addEventListener('error', (event) => {
    if (!ready) {
      cover.classList.add('failed');
      status.textContent = 'The game could not start: ' + event.message;
    }
  });

  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((e) => console.log('No offline copy: ' + e));
    });
  }
})();
