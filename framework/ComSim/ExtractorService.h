#pragma once
// Binding to the simulator's equivalent-circuit extractors: the
// files-and-folders object of "ZAR_Common.dll" gives the installation
// folder, whose "simulators" folder holds the math library with the
// extractor service. Both are bound on first need and kept once obtained.
#include "platform/types.h"

struct IKExtractorService;
struct IZarFilesAndFolders;

// "GetIZarFilesAndFolders" of "ZAR_Common.dll"; null (after a box) while it
// cannot be had.
IZarFilesAndFolders* GetIZarFilesAndFolders();

// "GetExtractorService" of "<installation folder>/simulators/ZarMath.dll";
// while it cannot be had, reports the assertion "simulators\varerod.dll
// missing, or its exported functions have changed!" and answers null.
IKExtractorService* LoadExtractorService();

struct IKNetExtractor;

// The service's extractor of class kind (slot 0); E_FAIL without the service.
HRESULT CreateExtractor(int kind, IKNetExtractor** extractor);
// Slots 1 to 5 of the service with their arguments unchanged; E_FAIL without it.
HRESULT ExtractorServiceCall1(int a, int b, int c, double d, int e);
HRESULT ExtractorServiceCall2(int a, int b, int c, int d, int e, int f);
HRESULT ExtractorServiceCall3(int a, int b, double c, int d);
HRESULT ExtractorServiceCall4(int a, double b, int c);
HRESULT ExtractorServiceCall5(int a, int b, int c, int d);
// Folder kind of the simulator (IZarFilesAndFolders) into buffer; true on success.
bool GetHostFolder(int kind, char* buffer, int size);
