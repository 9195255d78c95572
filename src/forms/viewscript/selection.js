// The page script continued, inside the function that page.js opens (BrowserPageScript.cpp lists
// the parts in the order they are joined): the selection and its words.
    // --- the selection and its words

    // Characters of words, as the view's word look-ups take them.
    var kWordChar = /[\w\u00C0-\uFFFF'\u2019]/;

    // The nearest ancestor (of a node or its parent) laid out as a block: words do not run across it.
    function blockOf(node) {
        for (var e = node.nodeType === 3 ? node.parentElement : node; e && e !== document.body; e = e.parentElement) {
            var display = window.getComputedStyle(e).display;
            if (display !== 'inline' && display !== 'contents')
                return e;
        }
        return document.body || document.documentElement;
    }

    // The nearest non-empty text node before (or after) a text node in the same block, or null.
    function adjacentText(node, forward) {
        var walker = document.createTreeWalker(blockOf(node), NodeFilter.SHOW_TEXT);
        walker.currentNode = node;
        for (var n = forward ? walker.nextNode() : walker.previousNode(); n;
             n = forward ? walker.nextNode() : walker.previousNode()) {
            if (n.data.length)
                return n;
        }
        return null;
    }

    // The character just before (or at) a point of a text node, as {node, offset}; null at an edge.
    function charBefore(node, offset) {
        if (offset > 0)
            return {node: node, offset: offset - 1};
        var previous = adjacentText(node, false);
        return previous ? {node: previous, offset: previous.data.length - 1} : null;
    }

    function charAfter(node, offset) {
        if (offset < node.data.length)
            return {node: node, offset: offset};
        var next = adjacentText(node, true);
        return next ? {node: next, offset: 0} : null;
    }

    function isWordChar(at) {
        return !!at && kWordChar.test(at.node.data.charAt(at.offset));
    }

    // True when a point of the text lies inside a word (word characters on both sides of it).
    function insideWord(node, offset) {
        return node.nodeType === 3 && isWordChar(charBefore(node, offset)) && isWordChar(charAfter(node, offset));
    }

    // The start of the word a point lies in, as {node, offset}.
    function wordStart(node, offset) {
        for (var at = charBefore(node, offset); isWordChar(at); at = charBefore(node, offset)) {
            node = at.node;
            offset = at.offset;
        }
        return {node: node, offset: offset};
    }

    function wordEnd(node, offset) {
        for (var at = charAfter(node, offset); isWordChar(at); at = charAfter(node, offset)) {
            node = at.node;
            offset = at.offset + 1;
        }
        return {node: node, offset: offset};
    }

    // A copy of the range whose ends, where they lie inside a word, are moved out to the whole word.
    function wordsRange(range) {
        var words = range.cloneRange();
        if (insideWord(range.startContainer, range.startOffset)) {
            var start = wordStart(range.startContainer, range.startOffset);
            words.setStart(start.node, start.offset);
        }
        if (insideWord(range.endContainer, range.endOffset)) {
            var end = wordEnd(range.endContainer, range.endOffset);
            words.setEnd(end.node, end.offset);
        }
        return words;
    }

    // The HTML of the ranges, with the word spans of the verse texts they touch.
    function rangesHtml(ranges) {
        var box = document.createElement('div');
        for (var i = 0; i < ranges.length; i++)
            box.appendChild(withWordSpans(ranges[i], ranges[i].cloneContents()));
        return box.innerHTML;
    }

    function selectionRanges(selection) {
        var ranges = [];
        for (var i = 0; i < selection.rangeCount; i++)
            ranges.push(selection.getRangeAt(i));
        return ranges;
    }

    // The selection as the view's mirror keeps it: its text, its HTML, and the HTML it would have
    // widened to whole words (so the view can answer at once and widen it afterwards).
    function selectionState() {
        var selection = window.getSelection();
        var exists = !!selection && selection.type === 'Range' && !selection.isCollapsed;
        if (!exists)
            return {exists: false, text: '', html: '', wordsHtml: ''};
        var ranges = selectionRanges(selection);
        var words = ranges.map(wordsRange);
        var html = rangesHtml(ranges);
        // Most selections end between words: their HTML is not made twice (a whole page is large).
        var widened = words.some(function (range, i) {
            return range.compareBoundaryPoints(Range.START_TO_START, ranges[i]) !== 0 ||
                   range.compareBoundaryPoints(Range.END_TO_END, ranges[i]) !== 0;
        });
        return {exists: true, text: selection.toString(), html: html, wordsHtml: widened ? rangesHtml(words) : html};
    }

    function selectRange(range) {
        var selection = window.getSelection();
        selection.removeAllRanges();
        selection.addRange(range);
    }

    // The word under a point (client pixels) as a range, or null when no word lies there.
    function wordRangeAt(x, y) {
        var caret = document.caretRangeFromPoint ? document.caretRangeFromPoint(x, y) : null;
        if (!caret || caret.startContainer.nodeType !== 3)
            return null;
        var node = caret.startContainer;
        var offset = caret.startOffset;
        if (!isWordChar(charAfter(node, offset)) && !isWordChar(charBefore(node, offset)))
            return null;
        var start = wordStart(node, offset);
        var end = wordEnd(node, offset);
        var range = document.createRange();
        range.setStart(start.node, start.offset);
        range.setEnd(end.node, end.offset);
        return range;
    }

    var selectionCommands = {
        selectAll: function () {
            if (document.body)
                window.getSelection().selectAllChildren(document.body);
        },
        selectNone: function () { window.getSelection().removeAllRanges(); },
        // Selects the word under the point (client pixels); false when none lies there.
        selectWordAt: function (x, y) {
            var range = wordRangeAt(x, y);
            if (range)
                selectRange(range);
            return !!range;
        },
        // Selects the text of the element with that id; false when there is none.
        selectElementText: function (id) {
            var element = document.getElementById(id);
            if (!element)
                return false;
            var range = document.createRange();
            range.selectNodeContents(element);
            selectRange(range);
            return true;
        },
        // Widens the selection to whole words (a text selection of one range only).
        expandSelectionToWords: function () {
            var selection = window.getSelection();
            if (selection.type !== 'Range' || selection.rangeCount !== 1)
                return false;
            selectRange(wordsRange(selection.getRangeAt(0)));
            return true;
        },
        // Text selection on or off for the whole page (a style of our own that the page cannot undo).
        setSelectable: function (on) {
            var style = document.getElementById('qvnoselectstyle');
            if (on && style)
                style.remove();
            if (!on && !style) {
                style = document.createElement('style');
                style.id = 'qvnoselectstyle';
                style.textContent = '* { -webkit-user-select: none !important; user-select: none !important; }';
                (document.head || document.documentElement).appendChild(style);
            }
        }
    };

