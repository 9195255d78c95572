/*
 * Draws spelling marks over an editable page without touching its body, and builds the call that
 * hands the page its marks. The script turns the page into plain text; ranges found in that text
 * go through SpellMarksCall back to the script's mark function, which maps each one to the text
 * nodes again and draws lines under the words. Both sides count in UTF-16 units, so positions in
 * the QString and in the page agree. The page may change between the two steps, so each range
 * travels with its word and is dropped when the page no longer reads the same there.
 */
#include "editor/html/LiveSpellMarks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The script installs window.orrindelSpell once per page; a second run returns at once and keeps
// the marks, the ignored places and the listeners. Its plain text comes from walk: a block element
// adds a line break before and after itself unless the text is empty or already ends with one,
// while BR always adds one. "<p>ab</p><p>cd</p>" thus reads "ab\ncd\n", with text nodes at 0 and
// 3. Position 2 is the added break: as a word's end it maps to the end of "ab", as a start it maps
// to nothing, and such a range is refused.
const QString& LiveSpellScript()
{
    // Marks are live ranges, so they move with edits; draw drops those that no longer hold their
    // word and rebuilds all lines. The overlay hangs on the document element, outside the body, so
    // walk never reads it, and it takes no pointer events, so clicks reach the text. Scrolling,
    // resizing and input ask for one redraw per frame through drawPending. An ignored place holds
    // only while its range still reads the same word. textWithin gives an empty string for an
    // empty page but false for a text over the limit, so a caller must tell the two apart. The
    // script must not contain the raw string's closing delimiter.
    static const QString script = QStringLiteral(R"JS((function () {
  'use strict';
  if (window.orrindelSpell)
    return;
  const ATTR = 'data-orrindel-spell';
  const SKIPPED = new Set(['HEAD', 'SCRIPT', 'STYLE', 'TITLE', 'NOSCRIPT', 'TEMPLATE']);
  const BLOCKS = new Set(['ADDRESS', 'ARTICLE', 'ASIDE', 'BLOCKQUOTE', 'CENTER', 'DD', 'DIV', 'DL',
    'DT', 'FIELDSET', 'FIGCAPTION', 'FIGURE', 'FOOTER', 'FORM', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6',
    'HEADER', 'HR', 'LI', 'MAIN', 'NAV', 'OL', 'P', 'PRE', 'SECTION', 'TABLE', 'TBODY', 'TD', 'TFOOT',
    'TH', 'THEAD', 'TR', 'UL']);
  // {range: a live Range over the word, word: its text}
  let marks = [];
  // Places the user chose to ignore, {range, word}: a later pass marks no word there.
  let ignored = [];
  let overlay = null;
  let drawPending = false;

  // The plain text and, for each text node in it, where it starts; null as soon as the text is longer
  // than `limit` characters, when one is given.
  const TOO_LONG = {};
  function walk(limit) {
    const parts = [];
    const segments = [];
    let length = 0;
    const lineBreak = () => {
      if (length > 0 && parts[parts.length - 1].slice(-1) !== '\n') {
        parts.push('\n');
        length += 1;
      }
    };
    const visit = (node) => {
      if (node.nodeType === Node.TEXT_NODE) {
        if (node.data.length > 0) {
          segments.push({node: node, start: length});
          parts.push(node.data);
          length += node.data.length;
          if (limit !== undefined && length > limit)
            throw TOO_LONG;
        }
        return;
      }
      if (node.nodeType !== Node.ELEMENT_NODE || SKIPPED.has(node.nodeName) || node.hasAttribute(ATTR))
        return;
      if (node.nodeName === 'BR') {
        parts.push('\n');
        length += 1;
        return;
      }
      const block = BLOCKS.has(node.nodeName);
      if (block)
        lineBreak();
      for (let child = node.firstChild; child; child = child.nextSibling)
        visit(child);
      if (block)
        lineBreak();
    };
    try {
      if (document.body)
        visit(document.body);
    } catch (e) {
      if (e === TOO_LONG)
        return null;
      throw e;
    }
    return {text: parts.join(''), segments: segments, length: length};
  }

  // The text node and offset of plain-text position `pos`; at a segment's end when `atEnd`.
  function point(w, pos, atEnd) {
    for (const s of w.segments) {
      const end = s.start + s.node.data.length;
      if (pos < s.start)
        return null;
      if (pos < end || (atEnd && pos === end))
        return {node: s.node, offset: pos - s.start};
    }
    return null;
  }

  function rangeOf(w, start, length) {
    const a = point(w, start, false);
    const b = point(w, start + length, true);
    if (!a || !b)
      return null;
    const r = document.createRange();
    r.setStart(a.node, a.offset);
    r.setEnd(b.node, b.offset);
    return r;
  }

  function sameRange(a, b) {
    return a.compareBoundaryPoints(Range.START_TO_START, b) === 0 &&
      a.compareBoundaryPoints(Range.END_TO_END, b) === 0;
  }

  // The plain-text start of a mark's word; -1 when the page no longer holds it there.
  function markStart(w, m) {
    if (m.range.collapsed || m.range.toString() !== m.word)
      return -1;
    for (const s of w.segments)
      if (s.node === m.range.startContainer)
        return s.start + m.range.startOffset;
    return -1;
  }

  function ensureOverlay() {
    if (overlay && overlay.isConnected)
      return overlay;
    overlay = document.createElement('div');
    overlay.setAttribute(ATTR, '');
    overlay.setAttribute('contenteditable', 'false');
    overlay.style.cssText = 'position:absolute;left:0;top:0;width:0;height:0;overflow:visible;' +
      'margin:0;padding:0;border:0;pointer-events:none;user-select:none;z-index:2147483647';
    document.documentElement.appendChild(overlay);
    return overlay;
  }

  function draw() {
    drawPending = false;
    marks = marks.filter((m) => !m.range.collapsed && m.range.toString() === m.word);
    if (marks.length === 0 && !overlay)
      return;
    const o = ensureOverlay();
    const sx = window.scrollX, sy = window.scrollY;
    const fragment = document.createDocumentFragment();
    for (const m of marks) {
      for (const r of m.range.getClientRects()) {
        if (r.width <= 0)
          continue;
        const d = document.createElement('div');
        d.style.cssText = 'position:absolute;height:0;margin:0;padding:0;' +
          'border-bottom:2px ' + (m.repeated ? 'dashed' : 'dotted') + ' #e01b24;' +
          'left:' + (r.left + sx) + 'px;top:' + (r.bottom + sy - 2) + 'px;width:' + r.width + 'px';
        fragment.appendChild(d);
      }
    }
    o.replaceChildren(fragment);
  }

  function scheduleDraw() {
    if (!drawPending) {
      drawPending = true;
      window.requestAnimationFrame(draw);
    }
  }

  window.addEventListener('resize', scheduleDraw);
  document.addEventListener('scroll', scheduleDraw, true);
  document.addEventListener('input', scheduleDraw, true);

  window.orrindelSpell = {
    text: () => walk().text,
    // The text when it is at most `limit` characters long; otherwise false, and the marks go (a longer
    // text is not checked live). Looks no further than the limit.
    textWithin: (limit) => {
      const w = walk(limit);
      if (w)
        return w.text;
      marks = [];
      draw();
      return false;
    },
    // The selection's start as a plain-text position; -1 without a selection.
    caret: () => {
      const sel = window.getSelection();
      if (!sel || sel.rangeCount === 0)
        return -1;
      const r = sel.getRangeAt(0);
      const w = walk();
      for (const s of w.segments) {
        if (s.node === r.startContainer)
          return s.start + Math.min(r.startOffset, s.node.data.length);
        if (r.comparePoint(s.node, 0) > 0)
          return s.start;
      }
      return w.length;
    },
    select: (start, length) => {
      const r = rangeOf(walk(), start, length);
      if (!r)
        return false;
      const sel = window.getSelection();
      sel.removeAllRanges();
      sel.addRange(r);
      return true;
    },
    mark: (list) => {
      const w = walk();
      marks = [];
      ignored = ignored.filter((i) => !i.range.collapsed && i.range.toString() === i.word);
      for (const item of list) {
        const r = rangeOf(w, item.s, item.l);
        if (r && r.toString() === item.w && !ignored.some((i) => i.word === item.w && sameRange(i.range, r)))
          marks.push({range: r, word: item.w, repeated: !!item.r});
      }
      draw();
      return marks.length;
    },
    clear: () => {
      marks = [];
      draw();
    },
    // The mark under the point (x, y) of the window: its plain-text start "s", length "l", word "w",
    // "r" for a repeated word and "b", the white space right before it; null when there is none.
    markAt: (x, y) => {
      const w = walk();
      for (const m of marks) {
        const hit = Array.from(m.range.getClientRects()).some((r) =>
          r.width > 0 && x >= r.left - 1 && x <= r.right + 1 && y >= r.top - 1 && y <= r.bottom + 1);
        const start = hit ? markStart(w, m) : -1;
        if (start < 0)
          continue;
        let before = 0;
        while (start - before > 0 && /\s/.test(w.text.charAt(start - before - 1)))
          ++before;
        return {s: start, l: m.word.length, w: m.word, r: !!m.repeated, b: before};
      }
      return null;
    },
    // The word at plain-text `start` is left alone here from now on (while it stays as it is).
    ignore: (start, length) => {
      const r = rangeOf(walk(), start, length);
      if (!r)
        return false;
      ignored.push({range: r, word: r.toString()});
      marks = marks.filter((m) => !sameRange(m.range, r));
      draw();
      return true;
    },
  };
})();
)JS");
    return script;
}

// Ranges must have been found in this very Text, since the words are cut from it. Ranges that do
// not fit are left out without notice, so the list may be shorter than Ranges.
QString SpellMarksJson(const QString& Text, const std::vector<TSpellRange>& Ranges)
{
    QJsonArray list;
    for (const TSpellRange& range : Ranges) {
        // Subtracting Length from the size avoids the sum Start + Length, which could overflow. In
        // a text of 10 characters, Start 7 with Length 3 passes and Start 8 with Length 3 is
        // dropped; a Length above the size gives a negative limit, which every Start left by the
        // first test exceeds.
        if (range.Start < 0 || range.Length <= 0 || range.Start > Text.size() - range.Length)
            continue;
        // The script compares "w" with the range's text in the page. A word split by inline tags
        // still matches, but one that spans a line break does not, because that break is in no
        // text node.
        QJsonObject item{{QStringLiteral("s"), range.Start},
                         {QStringLiteral("l"), range.Length},
                         {QStringLiteral("w"), Text.mid(range.Start, range.Length)}};
        // The key is written only for a repeated word; the script reads a missing one as false and
        // draws a dotted line instead of a dashed one. The second "the" of "the the cat" goes out
        // with s 4, l 3, w "the" and r true.
        if (range.Problem == TSpellProblem::spRepeated)
            item.insert(QStringLiteral("r"), true);
        list.append(item);
    }
    // JSON escapes quotes, backslashes and control characters, so a word cannot end its string
    // early, and the result can stand as an argument in the script call.
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

// Each call replaces the whole set of marks, so Ranges must hold all that are to show; with none,
// the list is "[]" and the old marks go.
QString SpellMarksCall(const QString& Text, const std::vector<TSpellRange>& Ranges)
{
    // The test in front makes the call do nothing in a page where LiveSpellScript has not run yet.
    // A "%1" inside a word stays as it is, since a single arg does not scan the text it inserts.
    return QStringLiteral("window.orrindelSpell && window.orrindelSpell.mark(%1);")
        .arg(SpellMarksJson(Text, Ranges));
}
