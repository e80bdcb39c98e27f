// Step 2 of the main loop: the window's input, then a producer of test or console input.
#pragma once

using FrameInputProducer = void (*)();

// The producer run at the end of each step; null (the default) runs none.
void SetFrameInputProducer(FrameInputProducer producer);
void RunFrameInputProducer();

// The cursor poll, the quit request posted as the quit record, the message pump (a quit record
// dispatches the quit event), 1 ms of sleep, the input-device step, then the producer.
// (In Client/MainWindow.cpp, beside the pump.)
void ProcessFrameInput();
