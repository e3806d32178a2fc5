// Blocking web requests through the page's XMLHttpRequest.
// Linked into the game with --js-library; the C++ side declares each
// function extern "C".
mergeInto(LibraryManager.library, {
  // Sends the request, keeps the body text in the page and returns its UTF-8
  // length, or -1 when no response arrived. *status gets the status code.
  hop_web_get: function (address, status) {
    Module.hopWebBody = "";
    try {
      var request = new XMLHttpRequest();
      request.open("GET", UTF8ToString(address), false);
      request.send();
      setValue(status, request.status, "i32");
      if (request.status == 0) return -1;
      Module.hopWebBody = request.responseText || "";
      return lengthBytesUTF8(Module.hopWebBody);
    } catch (e) {
      return -1;
    }
  },
  // Copies the kept body text into out (size bytes including the final 0).
  hop_web_take_body: function (out, size) {
    stringToUTF8(Module.hopWebBody, out, size);
    Module.hopWebBody = "";
  },
});
