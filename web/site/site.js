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

  // Touch screens: on-screen keys that hold the same keys as the keyboard's.
  if (opts.touchKeys && ('ontouchstart' in window || navigator.maxTouchPoints > 0)) {
    document.body.classList.add('touch');
    document.querySelectorAll('#touch button').forEach(function (b) {
      var scan = parseInt(b.dataset.scan, 10);
      function hold(down) {
        return function (e) {
          e.preventDefault();
          if (Module._vpc_web_key) Module._vpc_web_key(scan, down ? 1 : 0);
        };
      }
      b.addEventListener('touchstart', hold(true));
      b.addEventListener('touchend', hold(false));
      b.addEventListener('touchcancel', hold(false));
    });
  }

  var script = document.createElement('script');
  script.src = opts.program + '.js';
  script.onerror = function () { fail('Could not load ' + opts.program + '.js.'); };
  document.body.appendChild(script);
  canvas.focus();
}
