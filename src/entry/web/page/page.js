// The page around the game: the canvas, the "Choose music folder" control and its folder input,
// the loading line, and the offline copy. kestrune.js (with pre.js inside) does the rest.
var Module = {
  canvas: document.getElementById("canvas"),
  print: function (text) { console.log(text); },
  printErr: function (text) { console.warn(text); },
  setStatus: function (text) {
    var status = document.getElementById("status");
    if (status) status.textContent = text ? "Loading…" : "";
  },
  onAbort: function (what) {
    document.getElementById("status").textContent = "The game stopped: " + what;
  },
  postRun: [function () {
    var choose = document.getElementById("choose");
    var input = document.getElementById("music");
    Module.kestrune.showControl = function (shown) { choose.style.display = shown ? "block" : "none"; };
    Module.kestrune.progress = function (text) { choose.textContent = text || "Choose music folder"; };
    choose.addEventListener("click", function () { Module.kestrune.chooseMusicFolder(); });
    input.addEventListener("change", function () {
      if (input.files.length) Module.kestrune.storeChosenFiles(input.files);
    });
    document.getElementById("status").textContent = "";
  }],
};

if ("serviceWorker" in navigator && location.protocol !== "file:") {
  window.addEventListener("load", function () {
    navigator.serviceWorker.register("sw.js").catch(function (error) {
      console.warn("kestrune: no offline copy: " + error);
    });
  });
}
