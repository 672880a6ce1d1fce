// The process-wide game state: screen bookkeeping, the running game, the editor and browser,
// fonts, textures, buttons and the fixed tables. Screens talk to each other only through this
// record, the map library, the save list and the sound maps.
#pragma once

#include "game/move_history.h"
#include "app/language.h"
#include "editor/leave_prompt.h"
#include "editor/level_check.h"
#include "game/deadlock_marks.h"
#include "game/hint.h"
#include "game/replay.h"
#include "game/save_failure.h"
#include "game/search_worker.h"
#include "maps/records.h"
#include "ui/button.h"
#include <SDL.h>
#include <SDL_ttf.h>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct GameMap;
struct SaveGame;

enum SceneId : int32_t {
    MainMenu = 0,
    UserMaps = 1,
    Game = 2,
    Training = 3,
    Continue = 4,
    Editor = 5,
    DifficultyUp = 6,
    Collections = 7,
};

// Training games use the trained difficulty level 1..3 as their mode.
enum GameMode : int32_t { Campaign = -1, CollectionGame = 98, UserMap = 99 };

// A replay asked for before its level is entered: none, the best by moves, the best by pushes.
enum class ReplayOnEntry : int32_t { None, ByMoves, ByPushes };

// A player figure: one texture cut into 32 by 32 cells.
struct SpriteSheet {
    SDL_Texture* texture = nullptr;
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    int32_t columnCount = 0;
    int32_t rowCount = 0;
};

constexpr int kCampaignLevels = 20;      // a save keeps one score per campaign level
constexpr int kTileCount = 8;            // tile kinds, in the order of tileLetters
constexpr int kTitleCardFrames = 180;
// Clock values are kept within a day, so no sum of frame counts can overflow.
constexpr int32_t kMaxClockFrames = 24 * 60 * 60 * 60;

struct GameState {
    // Screen bookkeeping (the dispatcher's counters).
    int32_t currentScene = MainMenu;
    int32_t previousScene = -1;
    int32_t framesInScene = 0;

    // The running game.
    int32_t timerStartFrame = -1;
    int32_t transitionStep = 0;
    int32_t clockFrames = -1;
    int32_t gameMode = Campaign;
    int32_t activeSaveIndex = -1;
    std::string currentSaveName;
    int32_t userMapsPage = 0;
    // The collections screen: its list, or the level grid of the chosen collection, and the
    // collection played (by path; its levels are the library's while it is played).
    bool collectionGridOpen = false;
    int32_t collectionLevel = 0;          // the grid's selection; the level played
    std::string playedCollection;
    bool collectionResumePending = false; // the next entry resumes the collection's stored game
    // The grid asked to watch the level's best solution: replayed as soon as the level is entered.
    ReplayOnEntry replayOnEntry = ReplayOnEntry::None;
    int32_t userMapsLastPage = 0;
    int32_t slotCentreX = 0;
    GameMap* activeMap = nullptr;
    SaveGame* chosenSave = nullptr;
    char timerText[32] = {};
    char multiplierText[30] = {};
    bool paused = false;
    int32_t levelScores[kCampaignLevels] = {};
    // The level the campaign's save stands at in this run: a won level moves it on, and
    // playing a won level again never moves it back.
    int32_t campaignReached = 0;
    bool winStored = false;   // the win of this attempt has been saved
    // The records: the attempt's path before this run's move history (a resumed save's, kept
    // beside it), whether that part is known, and what the win of this attempt changed.
    std::string pathBefore;
    bool pathKnown = true;
    bool recordStored = false;          // the win of this attempt is in the records store
    WinOutcome lastWin;                 // the bests before the win, and which it beat
    int32_t lastWinMoves = 0;
    int32_t lastWinPushes = -1;         // -1 when the path was not known
    ReplayState replay;                 // a solution watched on the level
    std::string editorMessage = " ";   // " " stands for no message: an empty text cannot be drawn
    int32_t editorMessageTimer = 0;
    std::string browserMessage = " ";  // the user maps browser's message line, as the editor's
    int32_t browserMessageTimer = 0;
    bool fromEditor = false;
    bool exitSavePrompt = false;
    FailedSave failedSave;   // a save that could not be written, shown on a card
    std::string screenMessage;         // the message line of every screen (ui/screen_message.h)
    int32_t screenMessageFrames = 0;
    // The user-map game stored on leaving could not be entered: the browser does not try that
    // game again in this run, and the file stays for a run that has its level. A game stored
    // later replaces it and is resumed as usual.
    bool editorSaveRefused = false;
    int32_t editorTileIndex = 0;
    int32_t editorCursorX = 0;          // the editor's square cursor, moved by the arrow keys
    int32_t editorCursorY = 0;
    SavedLevel editorSavedLevel;        // the level as the editor last opened or saved it
    int32_t editorLeavePrompt = NoLeavePrompt;   // "Zapisać zmiany?" is shown, and why
    bool lastStepMoved = false;
    bool lastStepPushed = false;

    // Comforts of play on top of the level's own rules (keys, mouse walking, zoom, key help).
    MoveHistory moveHistory;            // the attempt's steps, for undo and redo; empty on every entry
    std::vector<int32_t> waitingKeys;   // undo and redo pressed during a step, acted on after it
    int32_t restartAskedFrame = -1;     // frame (AppContext::frames) of a restart's first R; -1 none
    int32_t zoom = 1;                   // the scale asked for the level; kept in the settings
    std::vector<int8_t> walkPath;       // directions of a mouse walk under way
    size_t walkNext = 0;                // the walk's next step in walkPath
    bool helpCardOpen = false;          // the key help card covers the screen
    bool helpPausedLevel = false;       // the card paused a level in play, and resumes it on closing
    bool muted = false;                 // music and effects silenced together
    // Searches beside the frame loop: the hint in a level and the editor's solvability check.
    SearchWorker searchWorker;
    HintState hint;
    DeadlockView deadlocks;             // the dead-square marks and the last lost-position check
    LevelCheck levelCheck;

    // Fonts.
    TTF_Font* fontLarge = nullptr;   // 24 pt
    TTF_Font* fontSmall = nullptr;   // 16 pt

    // Textures and buttons, filled by loadAssets.
    SpriteSheet playerSkins[3];
    SDL_Texture* congratulationsButton = nullptr;
    SDL_Texture* congratulationsHeader = nullptr;
    SDL_Texture* congratulationsArrow = nullptr;
    SDL_Texture* usermapsOverlay = nullptr;
    SDL_Texture* usermapsPlus = nullptr;
    SDL_Texture* editorOverlay = nullptr;
    SDL_Texture* tileOverlay = nullptr;
    SDL_Texture* light = nullptr;
    SDL_Texture* darkness = nullptr;
    SDL_Texture* logo = nullptr;
    SDL_Texture* tileTextures[kTileCount] = {};
    SDL_Texture* bricks2 = nullptr;
    SDL_Texture* difficultyBanner = nullptr;
    SDL_Texture* difficultyImages[4] = {};   // indexed by difficulty level 1..3; [0] unused
    Button trainingButton, newgameButton, continueButton, usermapsButton, collectionsButton;
    Button languageButton;   // the main menu's PL / EN, bottom right
    Button userMapSlots[3];
    Button nextMapButton, prevMapButton;
    Button userMapActions[4];
    Button trainingMapSlots[3];
    Button editorTileButtons[9];
    Button editorActionButtons[9];
    Button cornerButton;
    Button restartButton, pauseButton;   // made by the game screen on entry
    Button overlayCornerButton;
    Button finishedButtons[3];
    SDL_Texture* backOverlay = nullptr;
    SDL_Texture* restartOverlay = nullptr;
    SDL_Texture* pauseOverlay = nullptr;
    SDL_Texture* hintOverlay = nullptr;
    SDL_Texture* checkOverlay = nullptr;
    SDL_Texture* hintBox = nullptr;
    SDL_Texture* hintStand = nullptr;
    SDL_Texture* hintArrow = nullptr;
    Button hintButton;          // made by the game screen on entry, below the other three
    Button editorCheckButton;   // the editor's solvability check
    SDL_Texture* replayOverlay = nullptr;
    SDL_Texture* solvedMark = nullptr;
    Button replayButton;        // the won card's replay, placed beside the card each frame
    SDL_Texture* blackDot = nullptr;
    SDL_Texture* levelFinished = nullptr;
    SDL_Texture* levelFailure = nullptr;
    SDL_Texture* levelPause = nullptr;
    SDL_Texture* trainingFinished = nullptr;
    SDL_Texture* trainingPause = nullptr;
    SDL_Texture* levelWaterFailure = nullptr;
    SDL_Texture* customFinished = nullptr;
    SDL_Texture* customPause = nullptr;
    SDL_Texture* collectionFinished = nullptr;
    SDL_Texture* collectionPause = nullptr;
    SDL_Texture* customExitSave = nullptr;
    SDL_Texture* saveFailedCard = nullptr;
    Button saveFailedButtons[2];   // "Spróbuj ponownie", "Wyjdź bez zapisu"
    SDL_Texture* editorExitSave = nullptr;   // "Zapisać zmiany?" of the editor
    SDL_Color timerColour = {255, 255, 255, 255};
    SDL_Texture* tableentry = nullptr;
    SDL_Texture* tableheader = nullptr;
    SDL_Texture* medals[3] = {};
    Button floppyButton;
    std::vector<Button> loadButtons;   // one floppy button per save row of the continue screen

    // Fixed tables.
    const std::array<std::string, 3> difficultyNames = {N_("Łatwy"), N_("Trudny"), N_("Ekspert")};  // entry = level - 1
    const int32_t stepSpeeds[3] = {1, 2, 3};   // by difficulty level 1..3 (entry = level - 1)
    const std::array<std::string, 20> editorTooltips = {
        " ",
        N_("Zamknij bez zapisywania"),
        N_("Zapisz"),
        N_("Zapisz jako nowa mapa"),
        N_("Zapisz i zagraj"),
        N_("Zmniejsz rozmiar X mapy"),
        N_("Zwieksz rozmiar X mapy"),
        N_("Zmniejsz rozmiar Y mapy"),
        N_("Zwieksz rozmiar Y mapy"),
        N_("Poprzednia postac"),
        N_("Nastepna postac"),
        N_("Buduj beton"),
        N_("Buduj cegly"),
        N_("Postaw skrzynie"),
        N_("Postaw zatopiona skrzynie"),
        N_("Postaw wode"),
        N_("Postaw wlokno rzeczywistosci (poza obszarem mapy)"),
        N_("Wyznacz miejsce docelowe skrzyni"),
        N_("Postaw gracza"),
        " ",
    };
    const std::string tileLetters = " #BDW.TP";
};

extern GameState game;

// Step speed of a difficulty level, guarded: a level outside 1..3 uses level 1's speed.
int32_t stepSpeedOf(int32_t difficultyLevel);
// Player figure of a difficulty level, guarded the same way.
const SpriteSheet& playerSkinOf(int32_t difficultyLevel);
// Name of a difficulty level ("Łatwy", "Trudny", "Ekspert"), guarded the same way.
const std::string& difficultyNameOf(int32_t difficultyLevel);
