// The save folder lives in the browser's storage (IndexedDB). It is read in before main
// runs, and written back after every change to it: a write, a truncation, a removal or a
// rename under /save schedules one write-back once the current frame is done, so closing or
// reloading the tab loses nothing that the game had saved.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = '/save';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('save');
  FS.syncfs(true, function (error) {
    if (error) {
      Module.showProblem('the save in this browser\'s storage cannot be read (' + error +
                         '); the game does not start, so that nothing is overwritten');
      return;
    }
    removeRunDependency('save');
  });

  var syncing = false;
  var again = false;
  var scheduled = false;
  // Called with the outcome of the next write-back to start, and of the one under way.
  var waiting = [];
  var running = [];
  function writeBack() {
    scheduled = false;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    running = waiting;
    waiting = [];
    FS.syncfs(false, function (error) {
      syncing = false;
      var done = running;
      running = [];
      // Whoever waits on it reports a failure in their own words.
      if (error && !done.length)
        Module.showProblem('the game cannot be saved in this browser (' + error + ')');
      done.forEach(function (callback) { callback(error || null); });
      if (again) {
        again = false;
        writeBack();
      }
      if (Module.onSaved) Module.onSaved();
    });
  }
  function schedule() {
    if (scheduled) return;
    scheduled = true;
    Promise.resolve().then(writeBack);
  }
  function changed(path) {
    if (typeof path === 'string' && path.indexOf(folder + '/') === 0) schedule();
  }
  function pathOf(stream) { return stream && stream.path; }
  var write = FS.write;
  FS.write = function (stream) { var n = write.apply(FS, arguments); changed(pathOf(stream)); return n; };
  var ftruncate = FS.ftruncate;
  FS.ftruncate = function (fd) {
    var r = ftruncate.apply(FS, arguments);
    changed(pathOf(FS.getStream(fd)));
    return r;
  };
  var truncate = FS.truncate;
  FS.truncate = function (path) { var r = truncate.apply(FS, arguments); changed(typeof path === 'string' ? path : pathOf(path)); return r; };
  var unlink = FS.unlink;
  FS.unlink = function (path) { var r = unlink.apply(FS, arguments); changed(path); return r; };
  var rename = FS.rename;
  FS.rename = function (from, to) { var r = rename.apply(FS, arguments); changed(to); return r; };
  // Sets a save the game cannot use aside under a name of its own (its side files with it),
  // kept in the browser's storage, then calls done(error, newName) once that is stored. Nothing
  // is deleted: a rename that fails puts back the ones before it.
  Module.setSaveAside = function (file, done) {
    var stamp = new Date().toISOString().replace(/[-:]/g, '').replace('T', '-').slice(0, 15);
    var base = file + '.damaged-' + stamp;
    for (var n = 2; FS.analyzePath(base).exists; ++n) base = file + '.damaged-' + stamp + '-' + n;
    var moved = [];
    try {
      ['', '-wal', '-shm', '-journal'].forEach(function (suffix) {
        if (!FS.analyzePath(file + suffix).exists) return;
        FS.rename(file + suffix, base + suffix);
        moved.push(suffix);
      });
    } catch (error) {
      moved.reverse().forEach(function (suffix) {
        try { FS.rename(base + suffix, file + suffix); } catch (e) {}
      });
      done(error);
      return;
    }
    waiting.push(function (error) { done(error, base); });
    schedule();
  };
  // Is a write-back still running? The page tells a closing tab to wait for it.
  Module.saveBusy = function () { return syncing || scheduled; };
});
