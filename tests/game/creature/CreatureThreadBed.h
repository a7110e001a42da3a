// CreatureThreadBed: the game loop's side of the threaded creature tests over a CreatureTestBed:
// the resource thread the game loop resumes, one update as the application runs it, a creature
// held under the game loop's deny, and the monster images of a list of animation ids drawn by the
// demo's monster generator. Used from the test thread (set-up, tear-down) and from the game-loop
// thread of TicksAgainstFrames (Update, WithCreature).
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameTestTessel.h"
#include "CMessageHandler.h"
#include "CMonsterArtGenerator.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "win32/Thread.h"

class CreatureThreadBed {
public:
    explicit CreatureThreadBed(CreatureTestBed& bed)
        : m_bed(bed)
    {
    }
    CreatureThreadBed(const CreatureThreadBed&) = delete;
    CreatureThreadBed& operator=(const CreatureThreadBed&) = delete;
    ~CreatureThreadBed() { StopResourceThread(); }

    // One monster kind: its animation id and the equipment codes its images are drawn for.
    struct SKind {
        WORD nId;
        std::string sWeapon;
        std::string sShield;
        std::string sHelmet;
    };

    // Records every image and palette bitmap the kinds name in the bed's set (small looks, two
    // frames), before the set is built. Fails the test on a generator error.
    static void AddMonsterImages(CreatureTestBed& bed, const std::vector<SKind>& aKinds)
    {
        std::string sLooks = "{\"frames\": 2, \"creatures\": {";
        for (size_t n = 0; n < aKinds.size(); n++) {
            char sz[200];
            snprintf(sz, sizeof(sz),
                "%s\"0x%04X\": {\"width\": 16, \"height\": 20, \"colours\": [[9,8,7],[60,50,40],[1,2,3],"
                "[200,100,0],[4,5,6],[70,80,90],[250,250,250]]}",
                n == 0 ? "" : ", ", static_cast<unsigned>(aKinds[n].nId));
            sLooks += sz;
        }
        sLooks += "}}";
        CMonsterArtGenerator::SMenagerie menagerie;
        std::string sError;
        ASSERT_TRUE(CMonsterArtGenerator::ReadMenagerie(std::vector<BYTE>(sLooks.begin(), sLooks.end()), menagerie, sError))
            << sError;
        for (const SKind& kind : aKinds) {
            std::vector<CMonsterArtGenerator::SImage> aImages;
            std::vector<CMonsterArtGenerator::SPaletteImage> aPalettes;
            ASSERT_TRUE(CMonsterArtGenerator::ListImages(
                kind.nId, kind.sWeapon, aImages, aPalettes, sError, kind.sShield, kind.sHelmet))
                << sError;
            for (const auto& image : aImages) {
                std::vector<BYTE> aBam;
                ASSERT_TRUE(CMonsterArtGenerator::MakeImage(menagerie, image, aBam, sError)) << sError;
                bed.Set().Record(image.sName, "BAM", aBam);
            }
            for (const auto& palette : aPalettes) {
                std::vector<BYTE> aBmp;
                ASSERT_TRUE(CMonsterArtGenerator::MakePalette(menagerie, palette, aBmp, sError)) << sError;
                bed.Set().Record(palette.sName, "BMP", aBmp);
            }
        }
    }

    // Starts the resource thread, which the game loop resumes on every update (as the
    // application's update does). FALSE when the thread did not start.
    BOOL StartResourceThread()
    {
        CTessel& app = m_bed.World().App();
        app.m_bExitResourceThread = FALSE;
        m_hResourceThread = CreateThread(NULL, 0, ResourceThreadEntry, &app, 0, NULL);
        app.m_hResourceThread = m_hResourceThread;
        return m_hResourceThread != nullptr;
    }

    void StopResourceThread()
    {
        if (m_hResourceThread == nullptr) {
            return;
        }
        CTessel& app = m_bed.World().App();
        app.m_bExitResourceThread = TRUE;
        // The thread may be between its exit test and its self-suspend: resume until it has ended.
        while (WaitForSingleObject(m_hResourceThread, 0) == WAIT_TIMEOUT) {
            ResumeThread(m_hResourceThread);
            WaitForSingleObject(m_hResourceThread, 5);
        }
        app.m_hResourceThread = nullptr;
        CloseHandle(m_hResourceThread);
        m_hResourceThread = nullptr;
    }

    CScreenWorld& World() { return m_bed.World().Session().World(); }

    // One update of the game loop as the application runs it: the frame counter, the resource
    // thread resumed, the queued messages, then the world screen's tick.
    void Update()
    {
        CTessel& app = m_bed.World().App();
        app.m_nFrameCount++;
        app.m_nUpdateCount++;
        app.cDimm.ResumeServiceThread();
        g_pTavrelTessel->m_cMessageHandler.AsynchronousUpdate();
        World().AsynchronousUpdate(TRUE);
    }

    // Runs fnChurn with the creature of the id under a THREAD_ASYNCH deny (game-loop thread);
    // FALSE when the id does not resolve.
    BOOL WithCreature(LONG id, const std::function<void(CGameSprite&)>& fnChurn)
    {
        CGameObjectArray& objects = m_bed.Game().m_cObjectArray;
        CGameObject* pObject = nullptr;
        if (objects.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE) != CGameObjectArray::SUCCESS) {
            return FALSE;
        }
        if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
            fnChurn(*static_cast<CGameSprite*>(pObject));
        }
        objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        return TRUE;
    }

private:
    static DWORD WINAPI ResourceThreadEntry(LPVOID pParam)
    {
        static_cast<CTavrelTessel*>(pParam)->ResourceThreadLoop();
        return 0;
    }

    CreatureTestBed& m_bed;
    HANDLE m_hResourceThread = nullptr;
};
