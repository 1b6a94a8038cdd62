// Runs inside kestrune.js before the program: what Emscripten 3.1.6 lacks for SDL 2.26, the
// storage the game's folders live in, and the page's services the C++ side calls
// (src/engine/platform/web/WebPage.cpp).

// SDL's audio asks for an AudioContext that resumes at the first touch, click or key (browsers
// start one suspended until the player does something).
function autoResumeAudioContext(context) {
  ["touchstart", "touchend", "pointerdown", "mousedown", "keydown"].forEach(function (name) {
    document.addEventListener(name, function () {
      if (context.state !== "running") context.resume();
    }, true);
  });
}
// SDL's JavaScript calls back into the program through the function table.
function dynCall(signature, pointer, args) {
  return wasmTable.get(pointer).apply(null, args || []);
}

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The data folder and the kept songs live in IndexedDB; they are read before main() runs.
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  FS.mkdir("/music");
  FS.mount(IDBFS, {}, "/music");
  // Songs that do not fit the origin's quota stay in memory for this visit only.
  FS.mkdir("/music-session");
  addRunDependency("kestrune-storage");
  FS.syncfs(true, function (error) {
    if (error) console.warn("kestrune: the saved data could not be read: " + error);
    removeRunDependency("kestrune-storage");
  });
});

Module.kestrune = (function () {
  var AUDIO = /\.(wav|mp3|m4a|flac|ogg)$/i;
  var saving = false;
  var again = false;
  var wakeLock = null;
  var running = false;

  function saveStorage() {
    if (saving) { again = true; return; }
    saving = true;
    FS.syncfs(false, function (error) {
      saving = false;
      if (error) console.warn("kestrune: the data could not be saved: " + error);
      if (again) { again = false; saveStorage(); }
    });
  }

  function removeTree(path) {
    FS.readdir(path).forEach(function (name) {
      if (name === "." || name === "..") return;
      var child = path + "/" + name;
      if (FS.isDir(FS.stat(child).mode)) { removeTree(child); FS.rmdir(child); }
      else FS.unlink(child);
    });
  }

  function makeFolders(path) {
    var parts = path.split("/").filter(Boolean);
    var at = "";
    for (var i = 0; i < parts.length - 1; ++i) {
      at += "/" + parts[i];
      try { FS.mkdir(at); } catch (e) { /* there already */ }
    }
  }

  // files: [{path: inside the chosen folder, file: a File}]; name: the folder's name.
  async function storeFolder(name, files) {
    var songs = files.filter(function (f) { return AUDIO.test(f.path); });
    var bytes = songs.reduce(function (sum, f) { return sum + f.file.size; }, 0);
    var kept = false;
    try {
      var estimate = await navigator.storage.estimate();
      kept = estimate.quota - estimate.usage > bytes * 1.2;
      if (kept && navigator.storage.persist) navigator.storage.persist();
    } catch (e) { /* no estimate: the songs stay for this visit */ }
    var root = kept ? "/music" : "/music-session";
    removeTree("/music");
    removeTree("/music-session");
    for (var i = 0; i < songs.length; ++i) {
      Module.kestrune.progress("Copying songs " + (i + 1) + " / " + songs.length);
      var data = new Uint8Array(await songs[i].file.arrayBuffer());
      var target = root + "/" + songs[i].path;
      makeFolders(target);
      FS.writeFile(target, data);
    }
    FS.writeFile("/data/music-folder.json", JSON.stringify({folder: root, name: name, songs: songs.length, kept: kept}));
    saveStorage();
    Module.kestrune.progress("");
    Module._kestrune_web_music_folder_chosen();
  }

  // The page's <input webkitdirectory>: paths start with the folder's own name.
  function storeChosenFiles(fileList) {
    var files = Array.prototype.map.call(fileList, function (file) {
      var path = file.webkitRelativePath || file.name;
      return {path: path.split("/").slice(1).join("/") || file.name, file: file};
    });
    var name = fileList.length ? (fileList[0].webkitRelativePath || "").split("/")[0] : "";
    return storeFolder(name, files);
  }

  // The directory picker's handle, walked for its files.
  async function storePickedFolder(handle) {
    var files = [];
    async function walk(folder, prefix) {
      for await (var entry of folder.values()) {
        if (entry.kind === "directory") await walk(entry, prefix + entry.name + "/");
        else if (AUDIO.test(entry.name)) files.push({path: prefix + entry.name, file: await entry.getFile()});
      }
    }
    await walk(handle, "");
    return storeFolder(handle.name, files);
  }

  function chooseMusicFolder() {
    var input = document.getElementById("music");
    if (window.showDirectoryPicker) {
      window.showDirectoryPicker({mode: "read"}).then(storePickedFolder).catch(function (error) {
        if (error && error.name === "AbortError") return;
        input.click();
      });
    } else {
      input.click();
    }
  }

  function keepAwake() {
    if (!running || !navigator.wakeLock || document.hidden) return;
    navigator.wakeLock.request("screen").then(function (lock) { wakeLock = lock; }).catch(function () {});
  }

  function setRunning(on) {
    running = on;
    if (on) {
      var page = document.documentElement;
      if (!document.fullscreenElement && page.requestFullscreen) page.requestFullscreen().catch(function () {});
      keepAwake();
    } else if (wakeLock) {
      wakeLock.release().catch(function () {});
      wakeLock = null;
    }
  }

  function reportVisibility() {
    if (!Module.calledRun) return;
    Module._kestrune_web_visibility(document.hidden ? 0 : 1);
    if (!document.hidden) keepAwake();
  }
  document.addEventListener("visibilitychange", reportVisibility);
  window.addEventListener("pagehide", function () { if (Module.calledRun) Module._kestrune_web_visibility(0); });

  return {
    saveStorage: saveStorage,
    saving: function () { return saving; },
    openAddress: function (url) { window.open(url, "_blank", "noopener,noreferrer"); },
    setRunning: setRunning,
    showMusicFolderControl: function (shown) { Module.kestrune.showControl(shown); },
    chooseMusicFolder: chooseMusicFolder,
    storeChosenFiles: storeChosenFiles,
    // The page (page.js) replaces these two with its own.
    showControl: function () {},
    progress: function () {},
  };
})();
