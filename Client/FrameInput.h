// Step 2 of the main loop until the main window exists: the quit request becomes the quit event, the
// loop sleeps 1 ms and a producer of test or console input runs.
#pragma once

using FrameInputProducer = void (*)();

// The producer run at the end of each step; null (the default) runs none.
void SetFrameInputProducer(FrameInputProducer producer);

// Takes the quit request (posted by the quit script function) and dispatches the quit event,
// sleeps 1 ms, then runs the producer.
void ProcessFrameInput();
