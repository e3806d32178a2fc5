// Module.hopQuery(text) for the page's tests: the text goes to the program
// (hop_web_query) and its JSON answer comes back.
// Linked into the game with --js-library; the C++ side declares each
// function extern "C".
mergeInto(LibraryManager.library, {
  // Module.hopQuery(text) for tests: hands the text to the program and parses
  // its JSON answer.
  hop_query_install: function () {
    Module.hopQuery = function (text) {
      Module.hopQueryText = String(text);
      Module["_hop_web_query"]();
      return JSON.parse(Module.hopQueryAnswer);
    };
  },
  hop_query_text_length: function () {
    return lengthBytesUTF8(Module.hopQueryText || "");
  },
  hop_query_text: function (buffer, size) {
    stringToUTF8(Module.hopQueryText || "", buffer, size);
  },
  hop_query_answer: function (json) {
    Module.hopQueryAnswer = UTF8ToString(json);
  },
});
