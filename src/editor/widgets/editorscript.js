// The entry editor's commands in the design page. Runs in our own script world beside the view's
// page script (the page's own scripts never run): switches the document to design mode, applies the
// formatting commands, reports the states of the tool bar and hands the document over as a tree of
// nodes, which the editor writes out itself. Installed once per page; installing again does nothing.
(function () {
    'use strict';
    if (window.qveditor)
        return;

    var changes = 0;
    var modified = false;
    var tagSheet = null;
    var showingTags = false;

    function attributesOf(element) {
        var list = [];
        for (var i = 0; i < element.attributes.length; ++i) {
            var a = element.attributes[i];
            list.push([a.name, a.value]);
        }
        return list;
    }

    function nodeTree(node) {
        switch (node.nodeType) {
        case Node.ELEMENT_NODE: {
            var children = [];
            for (var c = node.firstChild; c; c = c.nextSibling) {
                var child = nodeTree(c);
                if (child)
                    children.push(child);
            }
            return [1, node.nodeName.toLowerCase(), attributesOf(node), children];
        }
        case Node.TEXT_NODE:
        case Node.CDATA_SECTION_NODE:
            return [3, node.data];
        case Node.COMMENT_NODE:
            return [8, node.data];
        case Node.DOCUMENT_TYPE_NODE:
            return [10, node.name, node.publicId || '', node.systemId || ''];
        case Node.DOCUMENT_NODE: {
            var top = [];
            for (var d = node.firstChild; d; d = d.nextSibling) {
                var item = nodeTree(d);
                if (item)
                    top.push(item);
            }
            return [9, top];
        }
        default:
            return null;
        }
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

    // A click below a short text lands on the page outside the body: it puts the caret at the end.
    document.addEventListener('mousedown', function (event) {
        if (event.button === 0 && event.target === document.documentElement) {
            event.preventDefault();
            caretInBody(false);
        }
    }, true);

    window.qveditor = {
        start: function () {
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
        tree: function () { return JSON.stringify(nodeTree(document)); },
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
                tags: showingTags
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
        plainTextLength: function () { return document.body ? document.body.innerText.length : 0; }
    };
})();
