// The frame function of every screen, run by the dispatcher once per frame.
#pragma once

#include "app/app_context.h"

void mainMenuScreenFrame(AppContext& app);
void userMapsScreenFrame(AppContext& app);
void runGameScreen(AppContext& app);
void trainingScreenFrame(AppContext& app);
void continueScreenFrame(AppContext& app);
void editorScreenFrame(AppContext& app);
void difficultyUpScreenFrame(AppContext& app);
void collectionsScreenFrame(AppContext& app);
