// Starts a program of the disk on its page: checks what the browser has, sets
// up the module for the web backend (web/shell/vpc_bridge.js), the buttons and
// the on-screen keys, then loads the program.
function vpcStart(opts) {
  var message = document.getElementById('message');
  function fail(text) {
    message.textContent = text;
    message.hidden = false;
    document.getElementById('screen').hidden = true;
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
  var args = opts.args || [];
  if (opts.argsFromQuery) args = opts.argsFromQuery(new URLSearchParams(window.location.search));
  window.Module = {
    canvas: canvas,
    arguments: args,
    vpcOnEnd: opts.onEnd,
    vpcReservedHeight: 120,
  };
  window.addEventListener('error', function (e) {
    if (e.error && e.error.name === 'ExitStatus') return;  // its ordinary end
    if (e.message) fail('The program stopped: ' + e.message);
  });

  var mute = document.getElementById('mute');
  var muted = window.localStorage && localStorage.getItem('vpc-muted') === '1';
  function showMute() {
    mute.textContent = muted ? 'Sound on' : 'Mute';
    if (Module.vpcSetMuted) Module.vpcSetMuted(muted);
    else Module.vpcMuted = muted;
  }
  mute.addEventListener('click', function () {
    muted = !muted;
    try { localStorage.setItem('vpc-muted', muted ? '1' : '0'); } catch (e) { /* private mode */ }
    showMute();
    canvas.focus();
  });
  showMute();
  document.getElementById('full').addEventListener('click', function () {
    if (Module.vpcToggleFullscreen) Module.vpcToggleFullscreen();
    canvas.focus();
  });

  if (opts.touchKeys && ('ontouchstart' in window || navigator.maxTouchPoints > 0)) vpcTouchKeys();

  var script = document.createElement('script');
  script.src = opts.program + '.js';
  script.onerror = function () { fail('Could not load ' + opts.program + '.js.'); };
  document.body.appendChild(script);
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
