// The page script continued, inside the function that page.js opens (BrowserPageScript.cpp lists
// the parts in the order they are joined): what lies under the mouse, as the reports carry it.
    function selectable(element) {
        for (var e = element; e && e.nodeType === 1; e = e.parentElement) {
            var list = e.classList;
            if (list && (list.contains('Eqvtblvsmargin') || list.contains('Fqvtrversewidgets') ||
                         list.contains('Iqvnoselect')))
                return false;
        }
        return true;
    }

    function wordAt(x, y) {
        var range = document.caretRangeFromPoint ? document.caretRangeFromPoint(x, y) : null;
        if (!range || !range.startContainer || range.startContainer.nodeType !== 3)
            return '';
        var text = range.startContainer.data;
        var start = range.startOffset;
        var end = start;
        var word = /[\w\u00C0-\uFFFF'\u2019]/;
        while (start > 0 && word.test(text.charAt(start - 1)))
            start--;
        while (end < text.length && word.test(text.charAt(end)))
            end++;
        return text.substring(start, end);
    }

    function elementOf(target) {
        return target && target.nodeType === 3 ? target.parentElement : target;
    }

    function hit(event, withWord) {
        var element = elementOf(event.target);
        var link = linkOf(element);
        var wordId = wordIdAt(element, event.clientX, event.clientY);
        return {
            x: Math.round(event.clientX || 0),
            y: Math.round(event.clientY || 0),
            button: event.button || 0,
            ctrl: !!event.ctrlKey,
            shift: !!event.shiftKey,
            alt: !!event.altKey,
            id: wordId || (element && element.id ? element.id : ''),
            href: link ? (link.getAttribute('href') || '') : '',
            verse: idNumber(element, 'Zqvbidvctnr'),
            verseTag: verseTag(element),
            listIndex: listIndex(element),
            verseTagCell: verseTagCell(element),
            highlightSpan: !!wordId || inHighlightSpan(element),
            selectable: selectable(element),
            word: withWord ? wordAt(event.clientX, event.clientY) : '',
            wheelDelta: 0
        };
    }

    function topVerse() {
        return idNumber(document.elementFromPoint(2, 2), 'Zqvbidvctnr');
    }

