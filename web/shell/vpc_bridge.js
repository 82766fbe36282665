// The page's side of the web backend (platform/src/web_backend.cpp): the
// canvas, Web Audio pulling from the platform's mixer, files kept in the
// browser, and the way back to the index when a program ends. The page sets
// Module.canvas, Module.arguments and Module.vpcPage (site.js) beforehand.

Module.vpcFrames = 0;        // frames presented
Module.vpcAudioBlocks = 0;   // audio blocks the graph played
Module.vpcAudioPeak = 0;     // loudest sample played so far (of 32768)
Module.vpcSaves = 0;         // saves handed to the browser's store
Module.vpcReady = false;     // the program is running
Module.print = Module.print || function (t) { console.log(t); };
// The programs' own messages on stderr are not page errors.
Module.printErr = Module.printErr || function (t) { console.warn(t); };

// The height the page's other lines (the touch keys, the control line) take
// below the screen.
function vpcReservedHeight(c) {
  var main = c.closest && c.closest('main'), screen = document.getElementById('screen');
  if (!main || !screen) return 120;
  return main.getBoundingClientRect().height - screen.getBoundingClientRect().height + 8;
}

Module.vpcFit = function () {
  var c = Module.canvas;
  if (!c) return;
  // The frame is shown at 4:3 (320 x 200 pixels 1.2 times as tall as wide),
  // as large as the room allows, below its own size too. A page may fit a
  // wider frame than the one shown (Module.vpcFitWidth: the picture show's
  // pictures change between two sizes) so that the canvas keeps one size.
  var w = Math.max(Module.vpcFitWidth || 0, Module.vpcView ? Module.vpcView.w : c.width);
  var full = document.fullscreenElement != null;
  var roomW = full ? window.innerWidth : Math.min(window.innerWidth - 16, 1600);
  var roomH = full ? window.innerHeight : window.innerHeight - vpcReservedHeight(c);
  var dpr = window.devicePixelRatio || 1;
  // Device pixels to a frame pixel: in a window a whole number where that
  // costs at most a quarter of the size, so that every frame pixel is as wide
  // as the next; full screen is the largest fit.
  var s = Math.max(0.05, Math.min(roomW / w, roomH / (w * 3 / 4)) * dpr);
  if (!full && s >= 1 && Math.floor(s) >= 0.75 * s) s = Math.floor(s);
  c.style.width = (w * s / dpr) + 'px';
  c.style.height = (w * 3 / 4 * s / dpr) + 'px';
};
window.addEventListener('resize', function () { Module.vpcFit(); });
document.addEventListener('fullscreenchange', function () { Module.vpcFit(); });

// Where the frames are drawn. Where the browser has it, the canvas hands its
// drawing to an OffscreenCanvas: its frames then go to the compositor by
// themselves, without a run of the page's rendering (style, layout, paint,
// commit) for each one, which costs more than the frame. The canvas element
// keeps the size it had when handed over.
function vpcMakeView(c, w, h, old) {
  var target = old && old.offscreen;
  if (target) {
    target.width = w;
    target.height = h;
  } else {
    c.width = w;
    c.height = h;
    if (c.transferControlToOffscreen && typeof OffscreenCanvasRenderingContext2D !== 'undefined') {
      try {
        target = c.transferControlToOffscreen();
      } catch (e) {
        target = null;
      }
    }
  }
  var ctx = old ? old.ctx : (target || c).getContext('2d', { alpha: false });
  return { w: w, h: h, offscreen: target, ctx: ctx, image: ctx.createImageData(w, h) };
}

Module.vpcPresent = function (bytes, w, h) {
  var v = Module.vpcView;
  if (!v || v.w !== w || v.h !== h) {
    Module.vpcView = v = vpcMakeView(Module.canvas, w, h, v);
    Module.vpcFit();
  }
  v.image.data.set(bytes);
  v.ctx.putImageData(v.image, 0, 0);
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

// In full screen the browser takes the first Esc to leave it; where it can
// lock the key (the Keyboard Lock API) Esc goes to the program and holding it
// leaves full screen.
Module.vpcToggleFullscreen = function () {
  var box = Module.canvas.parentElement || Module.canvas;
  var kb = navigator.keyboard;
  if (document.fullscreenElement) {
    if (kb && kb.unlock) kb.unlock();
    document.exitFullscreen();
  } else if (box.requestFullscreen) {
    box.requestFullscreen().then(function () {
      if (kb && kb.lock) return kb.lock(['Escape']);
    }).catch(function () {});
  }
};

Module.vpcShowPointer = function (shown) {
  // The program draws its own pointer; the page's stays hidden over the canvas then.
  Module.canvas.style.cursor = shown ? 'default' : 'none';
};

// The page may have set it from the saved choice already.
Module.vpcMuted = !!Module.vpcMuted;
Module.vpcSetMuted = function (muted) {
  Module.vpcMuted = muted;
  if (Module.vpcAudio) Module.vpcAudio.gain.gain.value = muted ? 0 : 1;
};

// Audio. The program's mixer renders on the main thread (it shares the
// program's state); an AudioWorklet plays what it is sent through its port,
// a queue of blocks, and asks for more as the queue runs low. No shared
// memory: that needs isolation headers ordinary static hosts do not send.
// Where AudioWorklet is missing (old browsers, pages not served from a
// secure origin), a ScriptProcessorNode pulls from the mixer directly.
Module.vpcAudioUnderruns = 0;  // render quanta the worklet filled with silence while playing
Module.vpcAudioBlock = 1024;   // frames per block sent to the worklet (23 ms)
Module.vpcAudioAhead = 2048;   // the worklet asks for more below this many frames

// Runs in the audio rendering thread's own scope, loaded from a Blob.
function vpcAudioWorklet() {
  class VpcFeed extends AudioWorkletProcessor {
    constructor(options) {
      super();
      this.block = options.processorOptions.block;
      this.ahead = options.processorOptions.ahead;
      this.queue = [];
      this.at = 0;          // read position in queue[0]
      this.queued = 0;      // frames in the queue
      this.asked = 0;       // blocks asked for, not yet answered
      this.playing = false; // blocks are coming: silence now is a gap
      this.underruns = 0;
      this.played = 0;      // render quanta with the program's samples
      this.peak = 0;
      this.port.onmessage = (e) => {
        if (this.asked > 0) this.asked--;
        // A number instead of a block: the program is not running.
        this.playing = typeof e.data !== 'number';
        if (this.playing) {
          this.queue.push(e.data);
          this.queued += e.data.length;
        }
      };
    }

    process(inputs, outputs) {
      const out = outputs[0][0];
      let i = 0, peak = this.peak;
      while (i < out.length && this.queue.length) {
        const b = this.queue[0];
        const n = Math.min(out.length - i, b.length - this.at);
        for (let k = 0; k < n; k++) {
          const v = b[this.at + k];
          out[i + k] = v;
          if (v > peak) peak = v;
          else if (-v > peak) peak = -v;
        }
        i += n;
        this.at += n;
        this.queued -= n;
        if (this.at === b.length) {
          this.queue.shift();
          this.at = 0;
        }
      }
      this.peak = peak;
      if (i > 0) this.played++;
      if (i < out.length) {
        out.fill(0, i);
        if (this.playing) this.underruns++;
      }
      const want = Math.ceil((this.ahead - this.queued) / this.block) - this.asked;
      if (want > 0) {
        this.asked += want;
        this.port.postMessage({ want: want, underruns: this.underruns, played: this.played,
                                peak: this.peak });
      }
      return true;
    }
  }
  registerProcessor('vpc-feed', VpcFeed);
}

// Renders the next frames of the mixer into a new Float32Array.
Module.vpcRenderAudio = function (frames) {
  var out = new Float32Array(frames);
  var a = Module.vpcAudio;
  if (a.ptrFrames < frames) {
    if (a.ptr) Module._free(a.ptr);
    a.ptr = Module._malloc(frames * 2);
    a.ptrFrames = frames;
  }
  Module._vpc_web_audio_fill(a.ptr, frames);
  var s = HEAP16.subarray(a.ptr >> 1, (a.ptr >> 1) + frames);
  for (var i = 0; i < frames; i++) out[i] = s[i] / 32768;
  return out;
};

Module.vpcStartWorklet = function (ctx, gain) {
  var url = URL.createObjectURL(new Blob(['(' + vpcAudioWorklet.toString() + ')();'],
                                         { type: 'text/javascript' }));
  var block = Module.vpcAudioBlock;
  ctx.audioWorklet.addModule(url).then(function () {
    URL.revokeObjectURL(url);
    if (ctx.state === 'closed') return;
    var node = new AudioWorkletNode(ctx, 'vpc-feed', {
      numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1],
      processorOptions: { block: block, ahead: Module.vpcAudioAhead } });
    node.port.onmessage = function (e) {
      var m = e.data;
      Module.vpcAudioUnderruns = m.underruns;
      Module.vpcAudioBlocks = m.played;
      Module.vpcAudioPeak = Math.round(m.peak * 32768);
      for (var k = 0; k < m.want; k++) {
        if (ABORT || !Module.vpcReady) {
          node.port.postMessage(0);
        } else {
          var b = Module.vpcRenderAudio(block);
          node.port.postMessage(b, [b.buffer]);
        }
      }
    };
    node.connect(gain);
    Module.vpcAudio.node = node;
  }, function (err) {
    console.warn('no audio worklet (' + err + '); playing from the main thread');
    Module.vpcStartScriptProcessor(ctx, gain, 2048);
  });
};

Module.vpcStartScriptProcessor = function (ctx, gain, frames) {
  var node = ctx.createScriptProcessor(frames, 0, 1);
  node.onaudioprocess = function (ev) {
    var out = ev.outputBuffer.getChannelData(0);
    if (ABORT || !Module.vpcReady) {
      out.fill(0);
      return;
    }
    var block = Module.vpcRenderAudio(out.length);
    out.set(block);
    var peak = Module.vpcAudioPeak;
    for (var i = 0; i < block.length; i++) peak = Math.max(peak, Math.abs(block[i]) * 32768);
    Module.vpcAudioPeak = Math.round(peak);
    Module.vpcAudioBlocks++;
  };
  node.connect(gain);
  Module.vpcAudio.node = node;
};

Module.vpcOpenAudio = function (rate) {
  var AC = window.AudioContext || window.webkitAudioContext;
  if (!AC) return false;
  var ctx;
  try {
    ctx = new AC({ sampleRate: rate });
  } catch (e) {
    return false;
  }
  var gain = ctx.createGain();
  gain.gain.value = Module.vpcMuted ? 0 : 1;
  gain.connect(ctx.destination);
  Module.vpcAudio = { ctx: ctx, gain: gain, node: null, ptr: 0, ptrFrames: 0 };
  if (ctx.audioWorklet && window.AudioWorkletNode)
    Module.vpcStartWorklet(ctx, gain);
  else
    Module.vpcStartScriptProcessor(ctx, gain, 2048);
  // Browsers start audio only on the user's first key or click.
  var resume = function () {
    // Not once closed (the program ended): that would only throw.
    if (ctx.state === 'suspended') ctx.resume().catch(function () {});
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

// Each save goes to IndexedDB at once, in a transaction of its own holding the
// file and its folders, committed without waiting for the task's end: a page
// reloaded or closed right after it still finds the file (a whole-tree sync
// first reads the store back, and a page left meanwhile loses the write).
// What has not been stored yet is written again when the page is hidden or left.
Module.vpcSyncing = Promise.resolve();
Module.vpcUnstored = {};
function vpcStore(paths) {
  var entries = [];
  paths.forEach(function (path) {
    for (var at = path; at.indexOf('/persist/') === 0; at = at.substring(0, at.lastIndexOf('/'))) {
      if (entries.some(function (e) { return e.path === at; })) continue;
      IDBFS.loadLocalEntry(at, function (err, entry) {
        if (!err) entries.push({ path: at, entry: entry });
      });
    }
  });
  return new Promise(function (done) {
    IDBFS.getDB('/persist', function (err, db) {
      if (err) {
        console.warn('could not keep the saved file in the browser: ' + err);
        return done();
      }
      var tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      var store = tx.objectStore(IDBFS.DB_STORE_NAME);
      entries.forEach(function (e) { IDBFS.storeRemoteEntry(store, e.path, e.entry, function () {}); });
      tx.oncomplete = function () {
        paths.forEach(function (p) { delete Module.vpcUnstored[p]; });
        Module.vpcSaves++;
        done();
      };
      tx.onabort = tx.onerror = function () {
        console.warn('could not keep the saved file in the browser: ' + tx.error);
        done();
      };
      if (tx.commit) tx.commit();
    });
  });
}

Module.vpcSync = function (path) {
  Module.vpcUnstored[path] = true;
  var stored = vpcStore([path]);
  Module.vpcSyncing = Module.vpcSyncing.then(function () { return stored; });
};

function vpcFlushSaves() {
  var paths = Object.keys(Module.vpcUnstored);
  if (paths.length) vpcStore(paths);
}
window.addEventListener('pagehide', vpcFlushSaves);
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') vpcFlushSaves();
});

// Called by filekit::save_atomically after each save.
Module.vpcSaved = function (path) {
  if (path[0] !== '/') path = FS.cwd().replace(/\/$/, '') + '/' + path;
  if (path.indexOf('/persist/') !== 0) {
    var copy = '/persist/mirror' + path;
    vpcMakeTree(copy.substring(0, copy.lastIndexOf('/')));
    FS.writeFile(copy, FS.readFile(path));
    path = copy;
  }
  Module.vpcSync(path);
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
  if (window.vpcTest) {
    try { sessionStorage.setItem('vpcEnds', (sessionStorage.getItem('vpcEnds') || '') + code + ' '); } catch (e) { /* full */ }
  }
  if (Module.vpcAudio) Module.vpcAudio.ctx.close();
  // Whatever was saved reaches the store before the page is left. The page
  // of an ended program is no place to come Back to: it is replaced.
  Module.vpcSyncing.then(function () {
    if (Module.vpcOnEnd) Module.vpcOnEnd(code);
    else window.location.replace('index.html');
  });
};

// A page kept by the browser (the back/forward cache) and shown again after
// its program ended starts the program again.
window.addEventListener('pageshow', function (e) {
  if (e.persisted && Module.vpcEnded !== undefined) window.location.reload();
});
