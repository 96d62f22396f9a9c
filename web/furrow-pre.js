// Runs inside furrow.js before the game: where its files live in the page, and the saved
// state's folder kept in the browser's IndexedDB.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.FURROW_ASSET_DIR = "/assets";
  ENV.XDG_DATA_HOME = "/save";
  ENV.XDG_STATE_HOME = "/state";
  FS.mkdir("/save");
  FS.mkdir("/save/furrow");
  var refuse = function (why) {
    Module.furrowStorageRefused = true;
    console.warn("furrow page: the browser keeps no files here (" + why + ")");
  };
  if (Module.furrowNoStorage || typeof indexedDB === "undefined") {
    refuse("no IndexedDB");
    return;
  }
  FS.mount(IDBFS, {}, "/save/furrow");
  addRunDependency("furrow-saves");
  // The saves of earlier visits, before the game opens them.
  FS.syncfs(true, function (err) {
    if (err) refuse(err.message || String(err));
    removeRunDependency("furrow-saves");
  });
});

// Writes the saved folder back to IndexedDB: one transaction each, so a page closed during
// a write keeps the state of the write before. Asked again while one runs, one more follows.
(function () {
  var running = false;
  var again = false;
  Module.furrowSyncs = 0;
  Module.furrowPersist = function () {
    if (Module.furrowStorageRefused) return;
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) {
        Module.furrowStorageRefused = true;
        console.warn("furrow page: saving to IndexedDB failed: " + (err.message || err));
        return;
      }
      Module.furrowSyncs++;
      if (again) {
        again = false;
        Module.furrowPersist();
      }
    });
  };
})();
