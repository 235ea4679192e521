// The program's folder (/kurun) kept in the browser's IndexedDB: read in before main runs, and
// written back after each file the program closes or renames there. A browser that refuses the
// storage (a private window, a full disk) gets a message on the page, and the program goes on
// with the folder in memory for this visit.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    var folder = '/kurun';
    var refused = false;
    function tell(kind, err) {
        if (refused && kind === 'save') return; // said once is enough
        refused = true;
        console.warn('kurun storage (' + kind + '):', err);
        if (typeof Module['kurunStorageRefused'] === 'function') Module['kurunStorageRefused'](kind);
    }
    FS.mkdir(folder);
    try {
        FS.mount(IDBFS, {}, folder);
    } catch (e) {
        tell('open', e);
        return;
    }
    // Reading in writes each kept file into the folder: those writes are not the program's and
    // need no write-back (which would overlap the read-in).
    var readingIn = true;
    addRunDependency('kurun-storage');
    try {
        FS.syncfs(true, function (err) {
            readingIn = false;
            if (err) tell('open', err);
            removeRunDependency('kurun-storage');
        });
    } catch (e) {
        readingIn = false;
        tell('open', e);
        removeRunDependency('kurun-storage');
    }
    // The browser may drop a site's storage when space runs short unless it is asked to keep it.
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});

    // One write-back at a time; a change during one is written by the next.
    var writing = false, again = false;
    function writeBack() {
        if (writing) {
            again = true;
            return;
        }
        writing = true;
        FS.syncfs(false, function (err) {
            writing = false;
            if (err) tell('save', err);
            if (again) {
                again = false;
                writeBack();
            }
        });
    }
    function inFolder(path) {
        return !readingIn && typeof path === 'string' && path.indexOf(folder + '/') === 0;
    }
    var close = FS.close, rename = FS.rename, unlink = FS.unlink;
    FS.close = function (stream) {
        var path = stream && stream.path, written = stream && (stream.flags & 3) !== 0;
        var r = close.apply(this, arguments);
        if (written && inFolder(path)) setTimeout(writeBack, 0);
        return r;
    };
    FS.rename = function (from, to) {
        var r = rename.apply(this, arguments);
        if (inFolder(from) || inFolder(to)) setTimeout(writeBack, 0);
        return r;
    };
    FS.unlink = function (path) {
        var r = unlink.apply(this, arguments);
        if (inFolder(path)) setTimeout(writeBack, 0);
        return r;
    };
});
