// The phone's keyboard, brought up by a hidden text field.
// Linked into the game with --js-library; the C++ side declares each
// function extern "C".
mergeInto(LibraryManager.library, {
  // The hidden field that brings up the phone's keyboard. What is typed into it
  // is queued in Module.hopKeys as [kind, text] (1 characters, 2 backspace,
  // 3 submit) and the field is kept empty.
  hop_keyboard_install: function () {
    var field = document.createElement("input");
    field.type = "text";
    field.id = "hop-keyboard";
    field.setAttribute("autocomplete", "off");
    field.setAttribute("autocorrect", "off");
    field.setAttribute("autocapitalize", "off");
    field.setAttribute("spellcheck", "false");
    field.setAttribute("aria-hidden", "true");
    // 16 px keeps phones from zooming into the focused field.
    field.style.cssText =
      "position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;border:0;padding:0;" +
      "font-size:16px;pointer-events:none";
    document.body.appendChild(field);
    Module.hopKeys = [];
    Module.hopKeyboard = field;
    Module.hopKeyboardClosing = false;
    var queue = function (kind, text) {
      Module.hopKeys.push([kind, text || ""]);
    };
    field.addEventListener("keydown", function (e) {
      if (e.key === "Enter") {
        queue(3);
        e.preventDefault();
      } else if (e.key === "Backspace") {
        queue(2);
        e.preventDefault();
      }
    });
    field.addEventListener("beforeinput", function (e) {
      if (e.inputType === "insertText" || e.inputType === "insertReplacementText") {
        if (e.data) queue(1, e.data);
        e.preventDefault();
      } else if (e.inputType === "deleteContentBackward") {
        queue(2);
        e.preventDefault();
      } else if (e.inputType === "insertLineBreak" || e.inputType === "insertParagraph") {
        queue(3);
        e.preventDefault();
      }
    });
    // Text that got in anyway (composed text, pasted text) is typed as a whole.
    field.addEventListener("input", function () {
      if (field.value) {
        queue(1, field.value);
        field.value = "";
      }
    });
    // The player closed the keyboard: the edit ends as with enter.
    field.addEventListener("blur", function () {
      if (!Module.hopKeyboardClosing) queue(3);
      Module.hopKeyboardClosing = false;
    });
  },
  // The next queued key: its kind (0 when none), its text copied to buffer.
  hop_keyboard_take: function (buffer, size) {
    if (!Module.hopKeys || Module.hopKeys.length === 0) return 0;
    var key = Module.hopKeys.shift();
    stringToUTF8(key[1], buffer, size);
    return key[0];
  },
  hop_keyboard_show: function (open) {
    var field = Module.hopKeyboard;
    if (!field) return;
    if (open && document.activeElement !== field) {
      field.value = "";
      field.focus({ preventScroll: true });
    } else if (!open && document.activeElement === field) {
      Module.hopKeyboardClosing = true;
      field.blur();
    }
  },
  hop_keyboard_focused: function () {
    return Module.hopKeyboard && document.activeElement === Module.hopKeyboard ? 1 : 0;
  },
});
