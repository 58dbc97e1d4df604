// Whether the calling thread is the one an object lives in: the test that
// decides whether a host runs a request at once or queues it.
#pragma once

class QObject;

bool isGuiThread(const QObject *object);
