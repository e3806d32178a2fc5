// The settings and analytics kept in the page's localStorage.
// Linked into the game with --js-library; the C++ side declares each
// function extern "C".
mergeInto(LibraryManager.library, {
  // localStorage when the page has one and it can be used, else null.
  hop_storage_available: function () {
    try {
      return typeof localStorage !== "undefined" && localStorage !== null ? 1 : 0;
    } catch (e) {
      return 0;
    }
  },
  // Values cross as bytes through Module.hopStorageText (pre/StorageText.js),
  // which turns bytes into a string and back exactly: NUL, lone surrogates
  // and damaged bytes included.
  // The value's length in bytes, or -1 when the key is absent; the bytes
  // wait in Module.hopStorageBytes for hop_storage_copy.
  hop_storage_get: function (key) {
    try {
      var text = localStorage.getItem(UTF8ToString(key));
      if (text === null) return -1;
      Module.hopStorageBytes = Module.hopStorageText.toBytes(text);
      return Module.hopStorageBytes.length;
    } catch (e) {
      return -1;
    }
  },
  hop_storage_copy: function (buffer, size) {
    HEAPU8.set(Module.hopStorageBytes.subarray(0, size), buffer);
    Module.hopStorageBytes = null;
  },
  hop_storage_set: function (key, value, size) {
    try {
      var text = Module.hopStorageText.fromBytes(HEAPU8.subarray(value, value + size));
      localStorage.setItem(UTF8ToString(key), text);
      return 1;
    } catch (e) {
      return 0;
    }
  },
  // Asks the browser, once ever, to keep the page's storage (the profile)
  // rather than clear it when space runs short or, as Safari does, after a
  // week without a visit. The answer is the browser's to give; nothing
  // waits for it.
  hop_storage_persist: function () {
    var key = "hoprace.persistAsked";
    try {
      if (!navigator.storage || typeof navigator.storage.persist !== "function") return 0;
      if (localStorage.getItem(key)) return 0;
      localStorage.setItem(key, "1");
      navigator.storage.persist().then(
        function (kept) {
          console.log("storage " + (kept ? "kept" : "may be cleared by the browser"));
        },
        function () {},
      );
      return 1;
    } catch (e) {
      return 0;
    }
  },
  // Appends one event to the stored list (dropping the oldest beyond `keep`)
  // and logs it to the console.
  hop_analytics_record: function (key, line, keep) {
    var text = UTF8ToString(line);
    console.log("analytics: " + text);
    try {
      if (typeof localStorage === "undefined" || localStorage === null) return;
      var name = UTF8ToString(key);
      var list;
      try {
        list = JSON.parse(localStorage.getItem(name) || "[]");
      } catch (e) {
        list = [];
      }
      if (!Array.isArray(list)) list = [];
      list.push(JSON.parse(text));
      if (list.length > keep) list = list.slice(list.length - keep);
      localStorage.setItem(name, JSON.stringify(list));
    } catch (e) {
      console.warn("analytics: could not keep the event: " + e);
    }
  },
});
