// The post office's script functions that send, open and act on mails, pick a mail of the shown
// page and leave the post office.
#pragma once

// Registers them (with the other gameplay script functions, once the console runs).
void RegisterMailSendingFunctions();
