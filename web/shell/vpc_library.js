// The web backend's waits, as a library of the runtime (it needs the
// runtime's own helpers): platform/src/web_backend.cpp sleeps through
// vpc_js_sleep (an ASYNCIFY import) and its input callbacks call vpc_js_wake.
mergeInto(LibraryManager.library, {
  $vpcSleeper: { wake: null },

  vpc_js_sleep__deps: ['$Asyncify', '$vpcSleeper', '$callUserCallback', '$runtimeKeepalivePush',
                       '$runtimeKeepalivePop'],
  vpc_js_sleep: function (ms) {
    Asyncify.handleSleep(function (wakeUp) {
      var timer = 0;
      // As the runtime's own timers do: alive while asleep, and the program's
      // end (main returning, exit) handled once it has resumed.
      runtimeKeepalivePush();
      var wake = function () {
        if (vpcSleeper.wake !== wake) return;
        vpcSleeper.wake = null;
        clearTimeout(timer);
        runtimeKeepalivePop();
        callUserCallback(wakeUp);
      };
      vpcSleeper.wake = wake;
      timer = setTimeout(wake, ms);
    });
  },

  // Called from inside the program (its input callbacks): it may resume only
  // once they have returned.
  vpc_js_wake__deps: ['$vpcSleeper'],
  vpc_js_wake: function () {
    var wake = vpcSleeper.wake;
    if (wake) Promise.resolve().then(wake);
  },
});
