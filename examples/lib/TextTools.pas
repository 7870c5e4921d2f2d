unit TextTools;

{ Small string helpers of the demo library. }

interface

function Capitalize(const S: string): string;
function Repeated(const S: string; Count: Integer): string;
function WordCount(const S: string): Integer;
procedure TrimTrailing(var S: string);

implementation

function Capitalize(const S: string): string;
begin
  Result := S;
  if Result <> '' then
    Result[1] := UpCase(Result[1]);
end;

function Repeated(const S: string; Count: Integer): string;
var
  I: Integer;
begin
  Result := '';
  for I := 1 to Count do
    Result := Result + S;
end;

function WordCount(const S: string): Integer;
var
  I: Integer;
  InWord: Boolean;
begin
  Result := 0;
  InWord := False;
  for I := 1 to Length(S) do
    if S[I] in [' ', #9] then
      InWord := False
    else if not InWord then
    begin
      InWord := True;
      Inc(Result);
    end;
end;

procedure TrimTrailing(var S: string);
begin
  while (S <> '') and (S[Length(S)] = ' ') do
    Delete(S, Length(S), 1);
end;

end.
