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
  // The value's UTF-8 length, or -1 when the key is absent; the text waits in
  // Module.hopStorageText for hop_storage_copy.
  hop_storage_get: function (key) {
    try {
      var text = localStorage.getItem(UTF8ToString(key));
      if (text === null) return -1;
      Module.hopStorageText = text;
      return lengthBytesUTF8(text);
    } catch (e) {
      return -1;
    }
  },
  hop_storage_copy: function (buffer, size) {
    stringToUTF8(Module.hopStorageText, buffer, size);
    Module.hopStorageText = "";
  },
  hop_storage_set: function (key, value) {
    try {
      localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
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
