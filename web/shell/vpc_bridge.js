// The page's side of the web backend (platform/src/web_backend.cpp): the
// canvas, Web Audio pulling from the platform's mixer, files kept in the
// browser, and the way back to the index when a program ends. The page sets
// Module.canvas, Module.arguments and Module.vpcPage (site.js) beforehand.

Module.vpcFrames = 0;        // frames presented
Module.vpcAudioBlocks = 0;   // audio blocks delivered to the graph
Module.vpcAudioPeak = 0;     // loudest sample delivered so far
Module.vpcSaves = 0;         // saves handed to the browser's store
Module.vpcReady = false;     // the program is running
Module.print = Module.print || function (t) { console.log(t); };
// The programs' own messages on stderr are not page errors.
Module.printErr = Module.printErr || function (t) { console.warn(t); };

Module.vpcFit = function () {
  var c = Module.canvas;
  if (!c) return;
  // The frame is shown at 4:3 (320 x 200 pixels 1.2 times as tall as wide),
  // in whole steps of its size, as large as the room allows.
  var w = c.width, h = c.width * 3 / 4;
  var full = document.fullscreenElement != null;
  var roomW = full ? window.innerWidth : Math.min(window.innerWidth - 16, 1600);
  var roomH = full ? window.innerHeight : window.innerHeight - (Module.vpcReservedHeight || 120);
  var step = Math.max(1, Math.floor(Math.min(roomW / w, roomH / h)));
  c.style.width = (w * step) + 'px';
  c.style.height = (h * step) + 'px';
};
window.addEventListener('resize', function () { Module.vpcFit(); });
document.addEventListener('fullscreenchange', function () { Module.vpcFit(); });

Module.vpcPresent = function (bytes, w, h) {
  var c = Module.canvas;
  if (c.width !== w || c.height !== h) {
    c.width = w;
    c.height = h;
    Module.vpcImage = null;
    Module.vpcFit();
  }
  if (!Module.vpcContext) Module.vpcContext = c.getContext('2d', { alpha: false });
  if (!Module.vpcImage) Module.vpcImage = Module.vpcContext.createImageData(w, h);
  Module.vpcImage.data.set(bytes);
  Module.vpcContext.putImageData(Module.vpcImage, 0, 0);
  Module.vpcFrames++;
  // The browser tests (window.vpcTest) follow every frame by its checksum, so
  // that a frame shown only briefly is not missed.
  if (window.vpcTest) {
    var h = 0x811c9dc5;
    for (var i = 0; i < bytes.length; i++) h = Math.imul(h ^ bytes[i], 16777619);
    var sum = (h >>> 0) + ':' + w + 'x' + bytes.length / 4 / w;
    (Module.vpcFrameSums = Module.vpcFrameSums || []).push(sum);
    // Kept across the pages of the tab too: a page may move on before it is looked at.
    try { sessionStorage.setItem('vpcFrameSums', (sessionStorage.getItem('vpcFrameSums') || '') + sum + ' '); } catch (e) { /* full */ }
  }
};

Module.vpcToggleFullscreen = function () {
  var box = Module.canvas.parentElement || Module.canvas;
  if (document.fullscreenElement) document.exitFullscreen();
  else if (box.requestFullscreen) box.requestFullscreen().catch(function () {});
};

Module.vpcShowPointer = function (shown) {
  // The program draws its own pointer; the page's stays hidden over the canvas then.
  Module.canvas.style.cursor = shown ? 'default' : 'none';
};

Module.vpcMuted = false;
Module.vpcSetMuted = function (muted) {
  Module.vpcMuted = muted;
  if (Module.vpcAudio) Module.vpcAudio.gain.gain.value = muted ? 0 : 1;
};

Module.vpcOpenAudio = function (rate, frames) {
  var AC = window.AudioContext || window.webkitAudioContext;
  if (!AC) return false;
  var ctx;
  try {
    ctx = new AC({ sampleRate: rate });
  } catch (e) {
    return false;
  }
  var node = ctx.createScriptProcessor(frames, 0, 1);
  var gain = ctx.createGain();
  gain.gain.value = Module.vpcMuted ? 0 : 1;
  var ptr = Module._malloc(frames * 2);
  node.onaudioprocess = function (ev) {
    var out = ev.outputBuffer.getChannelData(0);
    var n = out.length;
    if (ABORT || !Module.vpcReady) {
      out.fill(0);
      return;
    }
    Module._vpc_web_audio_fill(ptr, n);
    var s = HEAP16.subarray(ptr >> 1, (ptr >> 1) + n);
    var peak = Module.vpcAudioPeak;
    for (var i = 0; i < n; i++) {
      var v = s[i];
      out[i] = v / 32768;
      if (v > peak) peak = v;
      else if (-v > peak) peak = -v;
    }
    Module.vpcAudioPeak = peak;
    Module.vpcAudioBlocks++;
  };
  node.connect(gain);
  gain.connect(ctx.destination);
  Module.vpcAudio = { ctx: ctx, node: node, gain: gain };
  // Browsers start audio only on the user's first key or click.
  var resume = function () {
    if (ctx.state !== 'running') ctx.resume();
  };
  ['keydown', 'mousedown', 'touchstart', 'pointerdown'].forEach(function (t) {
    window.addEventListener(t, resume, true);
  });
  return true;
};

// Files. The disk's data is preloaded into /disk, the programs' folder. What
// they save is kept in IndexedDB: /persist is that store; XDG_DATA_HOME and
// XDG_CONFIG_HOME point into it, and a file saved elsewhere (azmel.ini beside
// the data) is mirrored into /persist/mirror and put back at the next start.
function vpcMakeTree(path) {
  var parts = path.split('/').filter(function (p) { return p; });
  var at = '';
  parts.forEach(function (p) {
    at += '/' + p;
    try { FS.mkdir(at); } catch (e) { /* exists */ }
  });
}

function vpcRestoreMirror(dir, target) {
  var names;
  try { names = FS.readdir(dir); } catch (e) { return; }
  names.forEach(function (n) {
    if (n === '.' || n === '..') return;
    var from = dir + '/' + n, to = target + '/' + n;
    if (FS.isDir(FS.stat(from).mode)) {
      vpcMakeTree(to);
      vpcRestoreMirror(from, to);
    } else {
      FS.writeFile(to, FS.readFile(from));
    }
  });
}

Module.vpcSyncing = Promise.resolve();
Module.vpcSync = function () {
  Module.vpcSyncing = Module.vpcSyncing.then(function () {
    return new Promise(function (done) {
      FS.syncfs(false, function (err) {
        if (err) console.warn('could not keep the saved file in the browser: ' + err);
        else Module.vpcSaves++;
        done();
      });
    });
  });
};

// Called by filekit::save_atomically after each save.
Module.vpcSaved = function (path) {
  if (path[0] !== '/') path = FS.cwd().replace(/\/$/, '') + '/' + path;
  if (path.indexOf('/persist/') !== 0) {
    var copy = '/persist/mirror' + path;
    vpcMakeTree(copy.substring(0, copy.lastIndexOf('/')));
    FS.writeFile(copy, FS.readFile(path));
  }
  Module.vpcSync();
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.XDG_DATA_HOME = '/persist/data';
  ENV.XDG_CONFIG_HOME = '/persist/config';
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('vpc-persist');
  FS.syncfs(true, function (err) {
    if (err) console.warn('no saved files from the browser: ' + err);
    removeRunDependency('vpc-persist');
  });
});

Module.onRuntimeInitialized = function () {
  // Both the preloaded disk and the saved files are there by now.
  vpcRestoreMirror('/persist/mirror', '');
  FS.chdir('/disk');
  Module.vpcFit();
  Module.vpcReady = true;
};

// exit() unwinds the program by throwing; when it was resumed from a
// browser callback (a save's sync to IndexedDB) that throw reaches the page.
// It is the program's ordinary end, not an error.
window.addEventListener('error', function (e) {
  if (e.error && e.error.name === 'ExitStatus') e.preventDefault();
});

Module.onExit = function (code) {
  Module.vpcReady = false;
  Module.vpcEnded = code;
  if (Module.vpcAudio) Module.vpcAudio.ctx.close();
  // Whatever was saved reaches the store before the page is left.
  Module.vpcSyncing.then(function () {
    if (Module.vpcOnEnd) Module.vpcOnEnd(code);
    else window.location.href = 'index.html';
  });
};
