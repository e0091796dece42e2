// A page's sound may only start from the player's gesture: the sound library's Web Audio context,
// made at start-up, stays suspended until then. Every touch, click or key resumes it until it runs
// (some browsers count a touch only when it ends, so a single early try is not enough).
if (typeof window == 'object') {  // the page, not a thread's worker, which runs this too
  ['touchend', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, function resumeSound() {
      var context = typeof AL != 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx;
      if (context && context.state === 'suspended') context.resume();
    }, true);
  });
}
