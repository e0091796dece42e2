// The player's files (progress, settings, the console's history) live under HOME, which the
// browser build keeps in IndexedDB: restored before main() runs, and stored again after each save.
// One store runs at a time; IndexedDB writes each one in a single transaction, so a reload or a
// closed tab finds the last finished save whole.
if (typeof window == 'object') {  // the page, not a thread's worker, which runs this too
  Module['preRun'] = [].concat(Module['preRun'] || [], function restoreHome() {
    var home = '/home/web_user';  // the HOME the C library reports in a page
    FS.mkdirTree(home);
    FS.mount(IDBFS, {}, home);
    addRunDependency('ironpolis-home');
    FS.syncfs(true, function (error) {
      if (error) err('ironpolis: the saved progress could not be read from the browser (' + error + ')');
      removeRunDependency('ironpolis-home');
    });
  });

  var homeStoring = false, homeStoreAgain = false;
  Module['ironpolisStoreHome'] = function storeHome() {
    if (homeStoring) {
      homeStoreAgain = true;
      return;
    }
    homeStoring = true;
    FS.syncfs(false, function (error) {
      homeStoring = false;
      if (error) err('ironpolis: the progress could not be saved in the browser (' + error + ')');
      if (homeStoreAgain) {
        homeStoreAgain = false;
        storeHome();
      }
    });
  };
}
