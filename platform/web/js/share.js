// Handing a link on from the page: the share sheet (Web Share API) where the
// browser has one, else the clipboard. Linked into the game with
// --js-library; the C++ side (platform/web/WebShare.cpp) declares each
// function extern "C". Module.hopShared keeps the last link handed on, for
// the page's tests.
mergeInto(LibraryManager.library, {
  hop_share_available: function () {
    if (typeof navigator === "undefined") return 0;
    return navigator.share || navigator.clipboard || document.queryCommandSupported ? 1 : 0;
  },
  hop_share_link: function (title, url) {
    var text = UTF8ToString(title);
    var link = UTF8ToString(url);
    Module.hopShared = link;
    Module.hopShareOutcome = 1;
    var settle = function (outcome) {
      Module.hopShareOutcome = outcome;
    };
    // The older copy command, through a hidden field holding the link.
    var copyByCommand = function () {
      var field = document.createElement("textarea");
      field.value = link;
      field.setAttribute("readonly", "");
      field.style.cssText = "position:fixed;left:-1000px;top:0;opacity:0";
      document.body.appendChild(field);
      field.select();
      var done = false;
      try {
        done = document.execCommand("copy");
      } catch (e) {
        done = false;
      }
      field.remove();
      settle(done ? 3 : 4);
    };
    var copy = function () {
      if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(link).then(function () {
          settle(3);
        }, copyByCommand);
      } else {
        copyByCommand();
      }
    };
    if (navigator.share) {
      navigator.share({ title: text, url: link }).then(
        function () {
          settle(2);
        },
        function (error) {
          // Closed without sharing: nothing to say. Refused: copy instead.
          if (error && error.name === "AbortError") settle(0);
          else copy();
        },
      );
    } else {
      copy();
    }
  },
  hop_share_outcome: function () {
    var outcome = Module.hopShareOutcome || 0;
    if (outcome >= 2) Module.hopShareOutcome = 0;
    return outcome;
  },
});
