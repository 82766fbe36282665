// The disk's pages: keeps the site for offline use (sw.js) and starts a program
// of the disk on its page: checks what the browser has, sets up the module for
// the web backend (web/shell/vpc_bridge.js), the buttons and the on-screen
// keys, then loads the disk's data (disk.js, one pack for every page) and the
// program.
if ('serviceWorker' in navigator && /^https?:$/.test(window.location.protocol)) {
  navigator.serviceWorker.register('sw.js').catch(function (e) {
    console.warn('the site is not kept for offline use: ' + e);
  });
}

function vpcStart(opts) {
  var message = document.getElementById('message');
  var progress = document.getElementById('progress');
  function fail(text) {
    message.textContent = text;
    message.hidden = false;
    progress.hidden = true;
    document.getElementById('screen').hidden = true;
  }
  if (window.location.protocol === 'file:') {
    // Browsers load no WebAssembly or data into a page opened from a file.
    fail('The disk\'s pages must be served over HTTP: run ./setup.sh serve in the disk\'s ' +
         'source folder and open http://127.0.0.1:8000/ (any static web server does).');
    return;
  }
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('This browser cannot run WebAssembly, which the disk\'s programs need. ' +
         'A current Chromium or Firefox can.');
    return;
  }
  if (!(window.AudioContext || window.webkitAudioContext)) {
    var note = document.getElementById('note');
    note.textContent = 'This browser has no Web Audio: ' + opts.title + ' runs without sound.';
    note.hidden = false;
  }
  var canvas = document.getElementById('canvas');
  canvas.setAttribute('aria-label', opts.title + ': the program\'s screen, which takes the ' +
                      'keys while it has the focus');
  var args = opts.args || [];
  if (opts.argsFromQuery) args = opts.argsFromQuery(new URLSearchParams(window.location.search));
  window.Module = {
    canvas: canvas,
    arguments: args,
    vpcOnEnd: opts.onEnd,
    vpcFitWidth: opts.fitWidth,
    preRun: [function () {
      for (var k in opts.env || {}) ENV[k] = opts.env[k];
    }],
    // The loader's news: the data pack's download ("Downloading data...
    // (loaded/total)"), then '' once the program starts.
    setStatus: function (text) {
      var m = /\((\d+)\/(\d+)\)/.exec(text);
      if (m && +m[2] > 0) {
        progress.textContent = 'Loading ' + opts.title + ': ' +
          Math.min(100, Math.floor(100 * m[1] / m[2])) + '% of ' + (m[2] / 1048576).toFixed(1) + ' MB';
      }
      if (text === '') progress.hidden = true;
    },
  };
  progress.textContent = 'Loading ' + opts.title + '...';
  progress.hidden = false;
  window.addEventListener('error', function (e) {
    if (e.error && e.error.name === 'ExitStatus') return;  // its ordinary end
    if (e.message) fail('The program stopped: ' + e.message);
  });

  // A button pressed with the mouse hands the keys back to the program; one
  // pressed from the keyboard keeps the focus where the player moved it.
  function backToCanvas(e) {
    if (e.detail > 0) canvas.focus();
  }
  var mute = document.getElementById('mute');
  var muted = window.localStorage && localStorage.getItem('vpc-muted') === '1';
  function showMute() {
    mute.textContent = muted ? 'Sound on' : 'Mute';
    mute.setAttribute('aria-pressed', muted ? 'true' : 'false');
    if (Module.vpcSetMuted) Module.vpcSetMuted(muted);
    else Module.vpcMuted = muted;
  }
  mute.addEventListener('click', function (e) {
    muted = !muted;
    try { localStorage.setItem('vpc-muted', muted ? '1' : '0'); } catch (err) { /* private mode */ }
    showMute();
    backToCanvas(e);
  });
  showMute();
  document.getElementById('full').addEventListener('click', function (e) {
    if (Module.vpcToggleFullscreen) Module.vpcToggleFullscreen();
    backToCanvas(e);
  });
  // What Esc does in full screen depends on the browser.
  var esc = document.getElementById('esc');
  if (esc) {
    esc.textContent = navigator.keyboard && navigator.keyboard.lock
      ? ' (in full screen too; holding Esc leaves full screen)'
      : ' (in full screen the first Esc leaves full screen)';
  }

  if (opts.touchKeys && ('ontouchstart' in window || navigator.maxTouchPoints > 0)) vpcTouchKeys();

  // The data first: it joins the program's start-up as the module comes.
  ['disk.js', opts.program + '.js'].forEach(function (src) {
    var script = document.createElement('script');
    script.src = src;
    script.async = false;
    script.onerror = function () { fail('Could not load ' + src + '.'); };
    document.body.appendChild(script);
  });
  canvas.focus();
}

// Touch screens: on-screen keys that hold the same keys as the keyboard's, and
// a text field for the phone's own keyboard, whose characters are typed into
// the program (it gives no key positions; Enter and Backspace come as keys
// with no position either).
function vpcTouchKeys() {
  document.body.classList.add('touch');
  function key(scan, down) {
    if (Module._vpc_web_key) Module._vpc_web_key(scan, down ? 1 : 0);
  }
  document.querySelectorAll('#touch button[data-scan]').forEach(function (b) {
    var scan = parseInt(b.dataset.scan, 10);
    function hold(down) {
      return function (e) {
        e.preventDefault();
        key(scan, down);
      };
    }
    b.addEventListener('touchstart', hold(true));
    b.addEventListener('touchend', hold(false));
    b.addEventListener('touchcancel', hold(false));
  });
  var field = document.getElementById('typing');
  var open = document.getElementById('type');
  if (!field || !open) return;
  // A tap must focus the field inside its own event for the keyboard to open.
  open.addEventListener('click', function () { field.focus(); });
  // What the field holds is what was typed: a keyboard app may rewrite the
  // word it composes, so each change goes on as Backspaces and characters.
  var sent = [];
  field.addEventListener('input', function () {
    var now = Array.from(field.value), same = 0;
    while (same < sent.length && same < now.length && sent[same] === now[same]) same++;
    for (var k = sent.length; k > same; k--) {
      key(14, true);
      key(14, false);
    }
    now.slice(same).forEach(function (ch) {
      if (Module._vpc_web_text) Module._vpc_web_text(ch.codePointAt(0));
    });
    sent = now;
  });
  field.addEventListener('keydown', function (e) {
    // A key with a position has reached the program through the window and
    // left the field as it was; Backspace did not change it either.
    if (e.code === 'Backspace') {
      sent.pop();
      field.value = sent.join('');
    }
    if (e.key !== 'Enter') return;
    if (!e.code) {
      key(28, true);
      key(28, false);
    }
    e.preventDefault();
    sent = [];
    field.value = '';
  });
}
