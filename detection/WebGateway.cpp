/*
 * Runs the process-wide web detection and passes its outcome, found or not, to SetResult.
 */
#include "detection/WebGateway.h"

#include "detection/WebDetection.h"

void CWebGateway::Detect(bool acceptPrivate, const std::wstring& exclusions)
{
    std::wstring address;
    const bool found = CWebDetection::Get().DetectAddress(acceptPrivate, exclusions, address);
    SetResult(found, address);
}
