// The entry editor's commands in the design page. Runs in our own script world beside the view's
// page script (the page's own scripts never run): switches the document to design mode, applies the
// formatting commands, reports the states of the tool bar and hands the document over as markup, which
// the editor reads back and writes out itself. Installed once per page; installing again does nothing.
(function () {
    'use strict';
    if (window.qveditor)
        return;

    var changes = 0;
    var modified = false;
    var tagSheet = null;
    var showingTags = false;

    // The document as markup, written by the engine in one call for each of the document's children
    // (EditorMarkup.h reads it back). Much faster than walking the nodes in a script: a page with a span
    // around every word holds hundreds of thousands of them.
    function quoted(id) {
        return '"' + id + '"';
    }
    var entities = {'&': '&amp;', '<': '&lt;', '>': '&gt;', '\u00a0': '&nbsp;'};
    // The markup of one node as the engine writes it; a text node's as in an element whose text is
    // escaped.
    function nodeMarkup(node) {
        switch (node.nodeType) {
        case Node.ELEMENT_NODE:
            return node.outerHTML;
        case Node.TEXT_NODE:
            return node.data.replace(/[&<>\u00a0]/g, function (c) { return entities[c]; });
        case Node.COMMENT_NODE:
            return '<!--' + node.data + '-->';
        case Node.DOCUMENT_TYPE_NODE:
            return '<!DOCTYPE ' + node.name +
                   (node.publicId ? ' PUBLIC ' + quoted(node.publicId) + (node.systemId ? ' ' + quoted(node.systemId) : '')
                                  : node.systemId ? ' SYSTEM ' + quoted(node.systemId) : '') + '>';
        default:
            return '';
        }
    }
    function markup() {
        var parts = [];
        for (var node = document.firstChild; node; node = node.nextSibling)
            parts.push(nodeMarkup(node));
        return parts.join('');
    }

    // The editor's copy of the document, kept at each pause in typing so that a page that stops
    // answering leaves its text, is handed over piece by piece: the pieces are runs of sibling nodes
    // written out whole, each with a number and its markup handed over once (the editor keeps it),
    // and the start and end tags of the elements the copy goes into (the html and body elements, and
    // any node too long to be one piece). A mutation makes the run that holds the changed node stale;
    // a copy writes out only the stale runs and new nodes, and hands over the list of pieces in order
    // with the markup of the new ones. So a pause costs the page about what changed, not the whole
    // document.
    var RUN_LENGTH = 8192;     // a run ends once its markup is this long
    var OPEN_LENGTH = 65536;   // a node whose markup is longer is gone into rather than copied whole
    var XHTML = 'http://www.w3.org/1999/xhtml';
    var unopened = {SCRIPT: 1, STYLE: 1, XMP: 1, IFRAME: 1, NOEMBED: 1, NOFRAMES: 1, PLAINTEXT: 1, NOSCRIPT: 1,
                    TEMPLATE: 1};
    // node -> its run {id, parent, first, last, length, valid, markup (until handed over)}
    var runOf = new WeakMap();
    var opened = new WeakSet(); // the elements the copy goes into
    var nextRun = 1;
    var copyNumber = 0;         // the last copy handed over
    var mutated = true;         // the document changed since that copy

    function staleAt(node) {
        for (var n = node; n; n = n.parentNode) {
            var run = runOf.get(n);
            if (run) {
                run.valid = false;
                return;
            }
            if (opened.has(n))
                return;
        }
    }
    function noteMutations(records) {
        for (var i = 0; i < records.length; ++i) {
            var r = records[i];
            mutated = true;
            if (r.type === 'childList' && opened.has(r.target)) {
                // A node added or removed between siblings: the runs on either side and those of the
                // nodes removed.
                if (r.previousSibling)
                    staleAt(r.previousSibling);
                if (r.nextSibling)
                    staleAt(r.nextSibling);
                for (var k = 0; k < r.removedNodes.length; ++k)
                    staleAt(r.removedNodes[k]);
            } else {
                staleAt(r.target);
            }
        }
    }
    var observer = new MutationObserver(noteMutations);
    observer.observe(document, {subtree: true, childList: true, attributes: true, characterData: true});

    function canOpen(node) {
        return node.nodeType === Node.ELEMENT_NODE && node.namespaceURI === XHTML && !unopened[node.nodeName] &&
               !!node.firstChild;
    }
    // The copy of `parent`'s children into `out` ({order, pieces, length, handed}).
    function copyChildren(parent, out) {
        var run = null;
        function endRun() {
            if (!run)
                return;
            run.markup = run.parts.join('');
            delete run.parts;
            usePiece(run, out);
            run = null;
        }
        for (var n = parent.firstChild; n;) {
            var held = runOf.get(n);
            if (held && held.valid && held.parent === parent && held.first === n) {
                endRun();
                usePiece(held, out);
                n = held.last.nextSibling;
                continue;
            }
            if (held)
                held.valid = false; // its nodes go into new runs

            if (opened.has(n)) {
                endRun();
                copyOpened(n, out);
                n = n.nextSibling;
                continue;
            }
            var text = nodeMarkup(n);
            if (text.length > OPEN_LENGTH && canOpen(n)) {
                endRun();
                opened.add(n);
                runOf.delete(n);
                copyOpened(n, out);
                n = n.nextSibling;
                continue;
            }
            if (!run)
                run = {id: nextRun++, parent: parent, first: n, last: n, length: 0, valid: true, parts: []};
            run.parts.push(text);
            run.last = n;
            run.length += text.length;
            runOf.set(n, run);
            n = n.nextSibling;
            if (run.length >= RUN_LENGTH)
                endRun();
        }
        endRun();
    }
    function usePiece(run, out) {
        out.order.push(run.id);
        out.length += run.length;
        if (run.markup !== null) {
            out.pieces[run.id] = run.markup;
            out.handed.push(run);
        }
    }
    function copyOpened(element, out) {
        var shell = element.cloneNode(false).outerHTML;
        var end = shell.lastIndexOf('</');
        out.order.push(shell.slice(0, end));
        copyChildren(element, out);
        out.order.push(shell.slice(end));
        out.length += shell.length;
    }

    function changed() {
        modified = true;
        ++changes;
    }
    document.addEventListener('input', changed, true);

    function selectionElement() {
        var selection = window.getSelection();
        if (!selection || !selection.rangeCount)
            return null;
        var node = selection.getRangeAt(0).commonAncestorContainer;
        return node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement;
    }

    function linkAtCursor() {
        for (var e = selectionElement(); e; e = e.parentElement)
            if (e.nodeName === 'A' && e.hasAttribute('href'))
                return true;
        return false;
    }

    function blockOf(element) {
        for (var e = element; e && e !== document.body; e = e.parentElement) {
            var display = window.getComputedStyle(e).display;
            if (display !== 'inline' && display !== 'contents')
                return e;
        }
        return null;
    }

    function query(command) {
        try {
            return document.queryCommandState(command);
        } catch (e) {
            return false;
        }
    }
    function queryValue(command) {
        try {
            return String(document.queryCommandValue(command) || '');
        } catch (e) {
            return '';
        }
    }
    function enabled(command) {
        try {
            return document.queryCommandEnabled(command);
        } catch (e) {
            return false;
        }
    }

    var tagNames = ['p', 'div', 'span', 'a', 'b', 'i', 'u', 'strong', 'em', 'font', 'table', 'tr', 'td', 'th',
                    'ul', 'ol', 'li', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'blockquote', 'pre', 'sup', 'sub',
                    'center', 'small', 'big', 'img', 'br', 'hr'];

    function caretInBody(atStart) {
        if (!document.body)
            return;
        var range = document.createRange();
        range.selectNodeContents(document.body);
        range.collapse(atStart);
        var selection = window.getSelection();
        selection.removeAllRanges();
        selection.addRange(range);
    }

    // Overwriting (the Insert key): a typed character takes the place of the one after the caret,
    // but for the end of a paragraph.
    var overwrite = false;
    document.addEventListener('keydown', function (event) {
        if (!overwrite || event.isComposing || event.ctrlKey || event.metaKey || event.altKey ||
            event.key.length !== 1)
            return;
        var selection = window.getSelection();
        if (!selection || !selection.rangeCount || !selection.isCollapsed)
            return;
        selection.modify('extend', 'forward', 'character');
        var over = selection.toString();
        if (!over || /[\r\n]/.test(over))
            selection.collapseToStart();
    }, true);

    // A paste or drop longer than the page takes in reasonable time is refused before the engine
    // inserts it (the engine's insertion grows far faster than the text and would hold the page for
    // many minutes); the editor learns of it from the states (refusals, refusedLength) and says so.
    var pasteLimit = 0;
    var refusals = 0;
    var refusedLength = 0;
    function refuseLong(event, data) {
        if (!pasteLimit || !data)
            return;
        var html = data.getData('text/html') || '';
        var length = html.length || (data.getData('text/plain') || '').length;
        if (length <= pasteLimit)
            return;
        event.preventDefault();
        event.stopImmediatePropagation();
        refusedLength = length;
        ++refusals;
    }
    document.addEventListener('paste', function (event) { refuseLong(event, event.clipboardData); }, true);
    document.addEventListener('drop', function (event) { refuseLong(event, event.dataTransfer); }, true);

    // A click below a short text lands on the page outside the body: it puts the caret at the end.
    document.addEventListener('mousedown', function (event) {
        if (event.button === 0 && event.target === document.documentElement) {
            event.preventDefault();
            caretInBody(false);
        }
    }, true);

    // Find and replace over the body's text as one string: the text nodes in document order (the
    // spelling overlay, scripts and styles left out), so that a match may cross formatting.
    function textMap(root) {
        root = root || document.body;
        var nodes = [], starts = [], text = '';
        if (!root)
            return {nodes: nodes, starts: starts, text: text};
        var walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT, {
            acceptNode: function (node) {
                for (var e = node.parentElement; e && e !== root; e = e.parentElement)
                    if (e.hasAttribute('data-orrindel-spell') || e.nodeName === 'SCRIPT' || e.nodeName === 'STYLE')
                        return NodeFilter.FILTER_REJECT;
                return NodeFilter.FILTER_ACCEPT;
            }
        });
        for (var n = walker.nextNode(); n; n = walker.nextNode()) {
            nodes.push(n);
            starts.push(text.length);
            text += n.data;
        }
        return {nodes: nodes, starts: starts, text: text};
    }
    // The text node and offset of position `pos` of the map's text (`atEnd`: the end of the node before).
    function pointAt(map, pos, atEnd) {
        var lo = 0, hi = map.nodes.length - 1;
        while (lo < hi) {
            var mid = (lo + hi + 1) >> 1;
            if (map.starts[mid] < pos || (!atEnd && map.starts[mid] === pos))
                lo = mid;
            else
                hi = mid - 1;
        }
        return {node: map.nodes[lo], offset: pos - map.starts[lo]};
    }
    // The position in the map's text of a boundary point of the selection (-1 when outside the text).
    function positionOf(map, node, offset) {
        if (node.nodeType === Node.TEXT_NODE) {
            var i = map.nodes.indexOf(node);
            return i < 0 ? -1 : map.starts[i] + offset;
        }
        var probe = document.createRange();
        probe.setStart(node, offset);
        for (var k = 0; k < map.nodes.length; ++k)
            if (probe.comparePoint(map.nodes[k], 0) >= 0)
                return map.starts[k];
        return map.text.length;
    }
    function isWordChar(c) {
        return !!c && /[\p{L}\p{N}\p{M}_]/u.test(c);
    }
    // Whether the text before position `pos` of the map's text goes on a word: a letter in another
    // paragraph, cell or list item does not.
    function wordGoesOn(map, pos, before) {
        var c = map.text.charAt(before ? pos - 1 : pos);
        if (!isWordChar(c))
            return false;
        var after = pointAt(map, pos, false);
        if (after.offset !== 0)
            return true;
        var k = map.nodes.indexOf(after.node);
        return k < 1 || blockOf(map.nodes[k - 1].parentElement) === blockOf(after.node.parentElement);
    }
    // Every match of `what` in the map's text from `from` on, in order: [start, end] pairs.
    function matchesIn(map, what, matchCase, wholeWord, from, firstOnly) {
        var found = [], text = map.text;
        if (!what)
            return found;
        var pattern = new RegExp(what.replace(/[.*+?^${}()|[\]\\]/g, '\\$&'), matchCase ? 'gu' : 'giu');
        pattern.lastIndex = from;
        for (var m = pattern.exec(text); m; m = pattern.exec(text)) {
            var start = m.index, end = start + m[0].length;
            if (!wholeWord || (!wordGoesOn(map, start, true) && !wordGoesOn(map, end, false))) {
                found.push([start, end]);
                if (firstOnly)
                    break;
            }
            pattern.lastIndex = start + 1;
        }
        return found;
    }
    function rangeOf(map, start, end) {
        var a = pointAt(map, start, false), b = pointAt(map, end, true);
        var r = document.createRange();
        r.setStart(a.node, a.offset);
        r.setEnd(b.node, b.offset);
        return r;
    }
    function selectRange(r) {
        var selection = window.getSelection();
        selection.removeAllRanges();
        selection.addRange(r);
        var element = r.startContainer.nodeType === Node.ELEMENT_NODE ? r.startContainer
                                                                        : r.startContainer.parentElement;
        if (element)
            element.scrollIntoView({block: 'nearest'});
    }
    // Where a search goes on: the end of the selection (`fromSelectionStart`: its start); 0 without one.
    function searchStart(map, fromSelectionStart) {
        var selection = window.getSelection();
        if (!selection || !selection.rangeCount)
            return 0;
        var r = selection.getRangeAt(0);
        var pos = fromSelectionStart ? positionOf(map, r.startContainer, r.startOffset)
                                     : positionOf(map, r.endContainer, r.endOffset);
        return pos < 0 ? 0 : pos;
    }

    // Replaces the matches `hits` (positions of `map`'s text, in order) by `text` in the text nodes of
    // `map` itself, the last first, so the positions of those before stay true. A match that spans
    // nodes leaves the replacement in its first node, as typing over it would.
    function replaceInNodes(map, hits, shift, text) {
        for (var i = hits.length - 1; i >= 0; --i) {
            var a = pointAt(map, hits[i][0] - shift, false), b = pointAt(map, hits[i][1] - shift, true);
            if (a.node === b.node) {
                a.node.data = a.node.data.slice(0, a.offset) + text + a.node.data.slice(b.offset);
                continue;
            }
            a.node.data = a.node.data.slice(0, a.offset) + text;
            for (var k = map.nodes.indexOf(a.node) + 1; map.nodes[k] !== b.node; ++k)
                map.nodes[k].data = '';
            b.node.data = b.node.data.slice(b.offset);
        }
    }
    // The engine's insertion drops blanks that show nothing (at the end of a paragraph) and writes
    // others as no-break spaces; beyond blanks, the markup must be the same.
    function withoutBlanks(html) {
        return html.replace(/&nbsp;|\s+/g, '');
    }
    // The node itself or its outermost ancestor inside the same paragraph.
    function outerInline(node) {
        while (node.parentElement && node.parentElement !== document.body &&
               blockOf(node.parentElement) !== node.parentElement)
            node = node.parentElement;
        return node;
    }
    // From the first match to the last; where formatting surrounds a match's ends, from and to the
    // outermost formatting, so that formatting a match fills is copied with it. (Plain text is cut at
    // the match itself: the engine takes much longer over a stretch that begins or ends a paragraph.)
    function matchesStretch(map, hits) {
        var a = pointAt(map, hits[0][0], false), b = pointAt(map, hits[hits.length - 1][1], true);
        var startNode = outerInline(a.node), endNode = outerInline(b.node);
        var stretch = document.createRange();
        if (startNode === a.node)
            stretch.setStart(a.node, a.offset);
        else
            stretch.setStartBefore(startNode);
        if (endNode === b.node)
            stretch.setEnd(b.node, b.offset);
        else
            stretch.setEndAfter(endNode);
        return stretch;
    }
    // The paragraphs of the first match to the last, whole.
    function paragraphsStretch(map, hits) {
        var startBlock = blockOf(pointAt(map, hits[0][0], false).node.parentElement) || document.body;
        var endBlock = blockOf(pointAt(map, hits[hits.length - 1][1], true).node.parentElement) || document.body;
        var stretch = document.createRange();
        stretch.setStart(startBlock, 0);
        stretch.setEnd(endBlock, endBlock.childNodes.length);
        return stretch;
    }
    // Every match in one editing command, so that one undo takes the whole run back: the stretch around
    // the matches (`wholeParagraphs`: their paragraphs whole) is copied, replaced in the copy and put
    // in place of the original.
    // The document must then be what the replacements alone give; when the engine's insertion shaped
    // it otherwise, that command is undone and false returned.
    function replaceAllAtOnce(map, hits, text, wholeParagraphs) {
        // Blanks at the ends of the replacement or in a row would collapse in the copy's markup.
        if (/^\s|\s$|\s\s/.test(text))
            return false;
        var stretch = wholeParagraphs ? paragraphsStretch(map, hits) : matchesStretch(map, hits);
        var first = positionOf(map, stretch.startContainer, stretch.startOffset);
        var last = positionOf(map, stretch.endContainer, stretch.endOffset);
        if (first < 0 || first > hits[0][0] || last < hits[hits.length - 1][1])
            return false;
        var copy = stretch.cloneContents();
        copy.querySelectorAll('[data-orrindel-spell]').forEach(function (e) { e.remove(); });
        var holder = document.createElement('div');
        holder.appendChild(copy);
        var copyMap = textMap(holder);
        if (copyMap.text !== map.text.slice(first, last) || !copyMap.nodes.length)
            return false;
        replaceInNodes(copyMap, hits, first, text);
        var expected = document.body.cloneNode(true);
        replaceInNodes(textMap(expected), hits, 0, text);

        var selection = window.getSelection();
        selection.removeAllRanges();
        selection.addRange(stretch);
        if (!document.execCommand('insertHTML', false, holder.innerHTML))
            return false;
        if (withoutBlanks(document.body.innerHTML) === withoutBlanks(expected.innerHTML)) {
            replacedRun = {first: first, last: last, match: hits[0][0], length: map.text.length};
            return true;
        }
        document.execCommand('undo', false, null);
        return false;
    }
    // What the last Replace All in one command replaced, in the text before it: the stretch the
    // command took (from `first` to `last`), the first match and the text's length. Undoing that
    // command selects the stretch again; a caret at the first match is left instead, so that the
    // next key does not type over the whole stretch.
    var replacedRun = null;
    document.addEventListener('input', function (event) {
        if (event.inputType !== 'historyUndo' || !replacedRun)
            return;
        var selection = window.getSelection();
        if (!selection || !selection.rangeCount)
            return;
        var map = textMap();
        var r = selection.getRangeAt(0);
        if (map.text.length !== replacedRun.length ||
            positionOf(map, r.startContainer, r.startOffset) !== replacedRun.first ||
            positionOf(map, r.endContainer, r.endOffset) !== replacedRun.last)
            return;
        var caret = pointAt(map, replacedRun.match, false);
        selection.collapse(caret.node, caret.offset);
    }, true);

    // One editing command a match, the last first.
    function replaceOneByOne(map, hits, text) {
        var ranges = hits.map(function (h) { return rangeOf(map, h[0], h[1]); });
        var count = 0;
        for (var i = ranges.length - 1; i >= 0; --i) {
            var selection = window.getSelection();
            selection.removeAllRanges();
            selection.addRange(ranges[i]);
            if (document.execCommand('insertText', false, text))
                ++count;
        }
        return count;
    }

    window.qveditor = {
        start: function (limit) {
            pasteLimit = limit || 0;
            document.designMode = 'on';
            try {
                document.execCommand('styleWithCSS', false, false);
            } catch (e) {
            }
            // The caret starts at the beginning of the text, so that typing goes in at once.
            var selection = window.getSelection();
            if (document.body && (!selection.rangeCount || !document.body.contains(selection.anchorNode)))
                caretInBody(true);
            return true;
        },
        markup: markup,
        // The editor's copy: nothing when the document did not change since copy `base`, the last one
        // the editor took in (and its change count `since`); else {copy, changes, order, pieces,
        // length}: the copy's number, the change count, the pieces in order (a number stands for the
        // markup of a run, handed over in `pieces` when it is new; a string is markup itself) and the
        // length of the whole markup. When that is over `limit` UTF-16 units, only {changes, length}:
        // the new runs wait for a later copy. A `base` other than the last copy handed over (the editor
        // missed it, or holds none) makes the copy a whole one.
        copy: function (limit, since, base) {
            noteMutations(observer.takeRecords());
            if (base !== copyNumber) {
                runOf = new WeakMap();
                opened = new WeakSet();
                mutated = true;
            }
            if (!mutated && changes === since)
                return null;
            mutated = false;
            if (document.documentElement)
                opened.add(document.documentElement);
            if (document.body)
                opened.add(document.body);
            var out = {order: [], pieces: {}, length: 0, handed: []};
            copyChildren(document, out);
            if (out.length > limit) {
                mutated = true;
                return {changes: changes, length: out.length};
            }
            out.handed.forEach(function (run) { run.markup = null; });
            return {copy: ++copyNumber, changes: changes, order: out.order, pieces: out.pieces, length: out.length};
        },
        state: function () {
            var selection = window.getSelection();
            return {
                changes: changes,
                modified: modified,
                selection: !!selection && !selection.isCollapsed,
                bold: query('bold'),
                italic: query('italic'),
                underline: query('underline'),
                left: query('justifyLeft'),
                center: query('justifyCenter'),
                right: query('justifyRight'),
                justify: query('justifyFull'),
                numbering: query('insertOrderedList'),
                bulleted: query('insertUnorderedList'),
                canUndo: enabled('undo'),
                canRedo: enabled('redo'),
                link: linkAtCursor(),
                fontName: queryValue('fontName'),
                fontSize: parseInt(queryValue('fontSize'), 10) || 0,
                foreColor: queryValue('foreColor'),
                backColor: queryValue('backColor'),
                tags: showingTags,
                refusals: refusals,
                refusedLength: refusedLength
            };
        },
        exec: function (command, value) {
            var done = document.execCommand(command, false, value === undefined ? null : value);
            if (done)
                changed();
            return done;
        },
        // Sets the alignment, or takes it away when the paragraph has it already.
        align: function (command) {
            if (!query(command))
                return qveditor.exec(command);
            var block = blockOf(selectionElement());
            if (!block)
                return false;
            block.removeAttribute('align');
            block.style.removeProperty('text-align');
            if (!block.getAttribute('style'))
                block.removeAttribute('style');
            changed();
            return true;
        },
        removeFormatting: function () {
            qveditor.exec('removeFormat');
            var selection = window.getSelection();
            if (!selection || !selection.rangeCount)
                return;
            var range = selection.getRangeAt(0);
            var spans = document.body ? document.body.getElementsByTagName('span') : [];
            for (var i = 0; i < spans.length; ++i)
                if (spans[i].hasAttribute('class') && range.intersectsNode(spans[i]))
                    spans[i].removeAttribute('class');
            changed();
        },
        setModified: function (value) { modified = !!value; },
        setOverwrite: function (on) { overwrite = !!on; },
        overwriting: function () { return overwrite; },
        // Element tags as labels: a style sheet outside the document, so it is never saved.
        showTags: function (on) {
            showingTags = !!on;
            if (!tagSheet) {
                tagSheet = new CSSStyleSheet();
                var rules = 'body *{outline:1px dotted #8a8a8a;}';
                tagNames.forEach(function (name) {
                    rules += 'body ' + name + '::before{content:"<' + name + '>";font:9px sans-serif;' +
                             'color:#555;background:#ffffd0;border:1px solid #aaa;margin-right:1px;}';
                });
                tagSheet.replaceSync(rules);
            }
            var sheets = document.adoptedStyleSheets.filter(function (s) { return s !== tagSheet; });
            if (showingTags)
                sheets.push(tagSheet);
            document.adoptedStyleSheets = sheets;
        },
        // Selects the next match after the selection (from the start of the text when `fromStart`);
        // never goes round. True when found.
        find: function (what, matchCase, wholeWord, fromStart) {
            var map = textMap();
            var hit = matchesIn(map, what, matchCase, wholeWord, fromStart ? 0 : searchStart(map, false), true);
            if (!hit.length)
                return false;
            selectRange(rangeOf(map, hit[0][0], hit[0][1]));
            return true;
        },
        // The selection becomes `text`, through the editing commands (so that undo takes it back).
        replaceSelection: function (text) {
            var done = document.execCommand('insertText', false, text);
            if (done)
                changed();
            return done;
        },
        // Replaces every match from the selection's start on, gathered first (so a replacement that
        // holds the searched text is never searched again). The number replaced.
        replaceAll: function (what, text, matchCase, wholeWord) {
            var map = textMap();
            var hits = matchesIn(map, what, matchCase, wholeWord, searchStart(map, true), false);
            if (!hits.length)
                return 0;
            var count = 0;
            if (replaceAllAtOnce(map, hits, text, false))
                count = hits.length;
            else if (replaceAllAtOnce(map = textMap(), hits, text, true))
                count = hits.length;
            else
                count = replaceOneByOne(map = textMap(), hits, text);
            if (count)
                changed();
            return count;
        },
        selectedText: function () {
            var selection = window.getSelection();
            return selection ? selection.toString() : '';
        },
        plainTextLength: function () { return document.body ? document.body.innerText.length : 0; }
    };
})();
