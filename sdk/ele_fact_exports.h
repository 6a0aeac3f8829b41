/*
 * Function pointer types for the factory's record, utility-record, model-notification and
 * complex-math exports; each returns an HRESULT, and the lookups hand their object back through an
 * out parameter.
 */
#pragma once
// Signatures of the element factory's exports ("ele_fact.dll") that the
// plug-ins bind at run time.
#include "platform/types.h"

// Declared only, because the signatures use nothing but pointers to these types.
struct IKElementRecord;
struct IKCmplxMath;

using ZarAttachEleRecordFn = HRESULT (*)(IKElementRecord* record);
using ZarRemoveEleRecordFn = HRESULT (*)(IKElementRecord* record);
using ZarGetEleRecordFn = HRESULT (*)(const char16_t* name, IKElementRecord** record);
using ZarGetSysBlockRecordFn = HRESULT (*)(const char16_t* name, void** record);
using ZarAttachEleUtilRecordFn = HRESULT (*)(void* record);
using ZarRemoveEleUtilRecordFn = HRESULT (*)(void* record);
using ZarRegisterModelNotifyFn = HRESULT (*)(void* notify);
using ZarUnRegisterModelNotifyFn = HRESULT (*)(void* notify);
using ZarGetCmplxMathObjFn = HRESULT (*)(IKCmplxMath** mathObject);
