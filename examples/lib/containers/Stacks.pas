unit Stacks;

{ A growing stack of integers, as the undo list of the demo keeps them. }

interface

type
  TIntStack = class
  private
    FItems: array of Integer;
    FCount: Integer;
  public
    procedure Push(Value: Integer);
    function Pop: Integer;
    function Peek: Integer;
    function IsEmpty: Boolean;
    procedure Clear;
    property Count: Integer read FCount;
  end;

implementation

procedure TIntStack.Push(Value: Integer);
begin
  if FCount = Length(FItems) then
    SetLength(FItems, 2 * FCount + 4);
  FItems[FCount] := Value;
  Inc(FCount);
end;

function TIntStack.Pop: Integer;
begin
  Dec(FCount);
  Result := FItems[FCount];
end;

function TIntStack.Peek: Integer;
begin
  Result := FItems[FCount - 1];
end;

function TIntStack.IsEmpty: Boolean;
begin
  Result := FCount = 0;
end;

procedure TIntStack.Clear;
begin
  FCount := 0;
end;

end.
