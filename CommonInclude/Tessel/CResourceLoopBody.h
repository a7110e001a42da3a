// CResourceLoopBody: the body of the resource thread, shared by every application object.
//
// The base library leaves the body of the resource thread to the application
// (ResourceThreadLoop); all applications run it the same way: register the thread, then, until
// the resource exit flag is set, park while the threads are frozen, run the resource manager's
// asynchronous update (the loads it was asked for) and suspend the thread. The application's
// asynchronous update resumes it on every update, so the resource manager works once per update.
// Everything here runs on the resource thread.
#pragma once

class CTessel;

class CResourceLoopBody {
public:
    explicit CResourceLoopBody(CTessel& cApp);

    // The whole body, until the resource exit flag is set.
    void Run();

private:
    CTessel& m_cApp;
};
