// The page on paper, whoever starts the print ("印刷", the browser's menu or a shortcut the page
// never sees).
//
// The surface: some engines print a canvas drawn on the graphics card as a black
// rectangle (WebKit, which every iPad browser uses), so while the page is printed its canvases
// stand down and one plain canvas holds their picture: the layers shown composed in the order
// the page stacks them. It is made when the print begins and removed when the print is over.
//
// The sheet: the print style reads the sheet's size and orientation from a box fixed to it. An
// engine without size queries of such a box (Safari before 16) that answers the print media's
// queries with the screen's viewport keeps its own page setup, A4 portrait with quarter-inch
// margins, and prints a CSS pixel as three quarters of a point, which leaves 745 pixels across
// and 1055 along (what lies beyond goes on a second sheet): there the worksheet is turned to run
// along the sheet, at the largest size that stays on one.
const kTurned = 0.77;
const kTurnedOnScreenMedia = (width, height) => `
@supports not (container-type: size) {
  @media print and (width: ${width}px) and (height: ${height}px) {
    #Form1 {
      zoom: ${kTurned} !important;
      transform: translateX(700px) rotate(90deg) !important;
    }
  }
}`;

// `sceneSize()` gives the scene canvas's size in device pixels (a canvas drawn by a worker does
// not tell it).
export function prepareForPrint(gamen, sceneSize) {
  let copy = null;
  const sheet = document.createElement('style');
  document.head.append(sheet);

  function compose() {
    sheet.textContent = kTurnedOnScreenMedia(window.innerWidth, window.innerHeight);
    // The keyboard's cursor and ring are not part of the page.
    const layers = [...gamen.querySelectorAll('canvas')].filter((c) => c !== copy && c.id !== 'keys' && !c.hidden);
    const {width, height} = sceneSize();
    copy?.remove();
    copy = document.createElement('canvas');
    copy.className = 'print-picture';
    copy.width = width;
    copy.height = height;
    // Read back often is the hint that keeps a canvas in plain memory, which every engine prints.
    const ctx = copy.getContext('2d', {willReadFrequently: true});
    ctx.fillStyle = '#fff';
    ctx.fillRect(0, 0, width, height);
    for (const layer of layers) ctx.drawImage(layer, 0, 0, width, height);
    // Above the layers, below the name label and whatever else stands on the surface.
    const name = gamen.querySelector('#Label7');
    if (name) name.before(copy);
    else gamen.append(copy);
    gamen.classList.add('printing');
  }

  function done() {
    copy?.remove();
    copy = null;
    gamen.classList.remove('printing');
  }

  // Engines differ in which of the two they tell (and some leave out afterprint).
  window.addEventListener('beforeprint', compose);
  window.addEventListener('afterprint', done);
  matchMedia('print').addEventListener?.('change', (e) => {
    if (e.matches && !copy) compose();
    else if (!e.matches) done();
  });
}
